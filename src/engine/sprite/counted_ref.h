// Counting handles on the sprite caches' entries: making or copying one adds a
// reference, destroying or reassigning drops it, and the target deletes itself
// at 0. Assigning takes the new reference before dropping the old one.
#pragma once

#include <utility>

template <typename T>
class CountedRef {
 public:
  CountedRef() = default;
  // Adds a reference to target (may be null).
  explicit CountedRef(T* target) : m_p(target) {
    if (m_p) m_p->AddRef();
  }
  CountedRef(const CountedRef& other) : CountedRef(other.m_p) {}
  CountedRef(CountedRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ~CountedRef() { Reset(); }

  CountedRef& operator=(const CountedRef& other) {
    Assign(other.m_p);
    return *this;
  }
  CountedRef& operator=(CountedRef&& other) noexcept {
    if (this != &other) {
      Reset();
      m_p = std::exchange(other.m_p, nullptr);
    }
    return *this;
  }
  void Assign(T* target) {
    if (target) target->AddRef();
    T* old = std::exchange(m_p, target);
    if (old) old->Release();
  }
  void Reset() {
    if (T* old = std::exchange(m_p, nullptr)) old->Release();
  }
  // Takes over a reference the caller already holds.
  static CountedRef Adopt(T* target) {
    CountedRef ref;
    ref.m_p = target;
    return ref;
  }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool operator==(const CountedRef& other) const { return m_p == other.m_p; }

 private:
  T* m_p = nullptr;
};

// The file entries' handle; the same counting as the frames'.
template <typename T>
using CountedPtr = CountedRef<T>;
