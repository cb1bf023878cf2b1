// An open file descriptor that closes itself, so no early return leaks it.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace Platform {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      m_fd = other.m_fd;
      other.m_fd = -1;
    }
    return *this;
  }
  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }
  // Hands the descriptor to a new owner.
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  // Answers 0 or the errno of close().
  int Close() {
    if (m_fd < 0) return 0;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

}  // namespace Platform
