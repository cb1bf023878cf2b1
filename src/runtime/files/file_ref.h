// A counted handle on the bytes of one data file. Reading the bytes while the
// file still loads is fatal: poll IsLoaded first.
#pragma once

#include <cstdint>

class FileRef {
 public:
  FileRef() = default;
  explicit FileRef(void* data);
  // Always complete on return unless async is set; a wait is logged.
  FileRef(const char* name, bool async);
  FileRef(const FileRef& other);
  FileRef(FileRef&& other) noexcept : m_pData(other.m_pData) { other.m_pData = nullptr; }
  ~FileRef();

  FileRef& operator=(const FileRef& other) { return Assign(other.m_pData); }
  FileRef& operator=(FileRef&& other) noexcept;
  // The new reference is taken before the old one goes, so self-assignment is safe.
  FileRef& Assign(void* data);

  bool IsNull() const { return m_pData == nullptr; }
  bool IsLoaded() const;
  void* GetData() const;
  const char* GetFileName() const;
  std::uint32_t GetHash() const;
  // The bare pointer, loaded or not (for comparisons and lists).
  void* RawData() const { return m_pData; }

  bool operator==(const FileRef& other) const { return m_pData == other.m_pData; }
  bool operator!=(const FileRef& other) const { return m_pData != other.m_pData; }

 private:
  void* m_pData = nullptr;
};
