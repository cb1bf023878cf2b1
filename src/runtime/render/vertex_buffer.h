// A plain array of vertices in one of four layouts, filled in place by its owner and
// handed to the device on each draw.
#pragma once

#include <cstdint>

#include "runtime/render/graphics_device.h"

class VertexBuffer {
 public:
  enum Type : std::uint32_t {
    kPosColorTex = 0,  // Platform::VertexPCT, 24 bytes
    kPosTex = 1,       // Platform::VertexPT, 20 bytes
    kPosColor = 2,     // Platform::VertexPC, 16 bytes
    kPos = 3,          // Platform::VertexP, 12 bytes
  };

  VertexBuffer() = default;
  VertexBuffer(std::uint32_t vertexType, std::uint32_t vertexCount);
  ~VertexBuffer();
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  void Create(std::uint32_t vertexType, std::uint32_t vertexCount);
  // Nothing to upload on this platform; checks the type.
  void Flush();
  void Commit() { Flush(); }

  std::uint32_t GetVertexType() const { return m_vertexType; }
  std::uint32_t GetVertexCount() const { return m_vertexCount; }
  void* GetVertexArray() { return m_vertexArray; }
  const void* GetVertexArray() const { return m_vertexArray; }
  template <typename Vertex>
  Vertex* Vertices() {
    return reinterpret_cast<Vertex*>(m_vertexArray);
  }

  static std::uint32_t Stride(std::uint32_t vertexType);

 private:
  std::uint32_t m_vertexType = 0;
  std::uint32_t m_vertexCount = 0;
  std::uint8_t* m_vertexArray = nullptr;
};
