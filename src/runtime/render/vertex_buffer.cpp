/*
 * Owns one heap array sized as vertex count times the stride of the chosen layout; type numbers
 * above kPos have no layout and get stride 0.
 */
#include "runtime/render/vertex_buffer.h"

#include <cstddef>

#include "runtime/base/assert.h"

std::uint32_t VertexBuffer::Stride(std::uint32_t vertexType) {
  if (vertexType > kPos) return 0;
  return Platform::VertexStride(static_cast<Platform::VertexFormat>(vertexType));
}

VertexBuffer::VertexBuffer(std::uint32_t vertexType, std::uint32_t vertexCount) { Create(vertexType, vertexCount); }

VertexBuffer::~VertexBuffer() {
  Assert(m_vertexType <= kPos);
  delete[] m_vertexArray;
}

// Works once per object, since the array must still be null. The new bytes are not initialised, so
// the owner fills them before drawing.
void VertexBuffer::Create(std::uint32_t vertexType, std::uint32_t vertexCount) {
  Assert(m_vertexArray == NULL);
  if (vertexType > kPos) Assert(false);
  m_vertexType = vertexType;
  m_vertexCount = vertexCount;
  m_vertexArray = new std::uint8_t[std::size_t{vertexCount} * Stride(vertexType)];
}

void VertexBuffer::Flush() {
  if (m_vertexType > kPos) Assert(false);
}
