// A doubly linked list threaded through its elements: each element carries a
// ListLink member, the list only its two ends. Nothing is allocated, an element is
// unlinked in constant time, and an element may sit in several lists through
// several links. The list never owns its elements.
#pragma once

#include "runtime/base/assert.h"

template <typename T>
struct ListLink {
  T* next = nullptr;
  T* prev = nullptr;
};

template <typename T, ListLink<T> T::*Link>
class IntrusiveList {
 public:
  T* First() const { return m_first; }
  T* Last() const { return m_last; }
  bool IsEmpty() const { return m_first == nullptr; }
  static T* Next(const T* item) { return (item->*Link).next; }
  static T* Prev(const T* item) { return (item->*Link).prev; }

  void PushBack(T* item) {
    ListLink<T>& link = item->*Link;
    link.next = nullptr;
    link.prev = m_last;
    if (m_last != nullptr)
      (m_last->*Link).next = item;
    else
      m_first = item;
    m_last = item;
  }

  void PushFront(T* item) {
    ListLink<T>& link = item->*Link;
    link.prev = nullptr;
    link.next = m_first;
    if (m_first != nullptr)
      (m_first->*Link).prev = item;
    else
      m_last = item;
    m_first = item;
  }

  // The item must be in this list.
  void Remove(T* item) {
    ListLink<T>& link = item->*Link;
    Assert(link.prev != nullptr || m_first == item, "IntrusiveList: removing an item that is not in the list");
    if (link.prev != nullptr)
      (link.prev->*Link).next = link.next;
    else
      m_first = link.next;
    if (link.next != nullptr)
      (link.next->*Link).prev = link.prev;
    else
      m_last = link.prev;
    link.next = link.prev = nullptr;
  }

  // Forgets every element without touching them (their links keep stale values).
  void Reset() { m_first = m_last = nullptr; }

  int Count() const {
    int count = 0;
    for (const T* item = m_first; item != nullptr; item = Next(item)) ++count;
    return count;
  }

 private:
  T* m_first = nullptr;
  T* m_last = nullptr;
};
