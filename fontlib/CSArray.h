// CSArray: the segmented array in which Tesmar hands out its point lists. Elements live in a
// doubly linked chain of small fixed-size blocks, with one cached block so that walking the
// array in order costs one step per block; header-only because callers instantiate it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

template <typename T>
class CSArray {
 public:
  explicit CSArray(std::uint16_t blockSize = 5, std::uint8_t wastePercent = 10)
      : m_blockSize(blockSize), m_wastePercent(wastePercent) {}
  virtual ~CSArray() { FreeBlocks(); }
  CSArray(const CSArray&) = delete;
  CSArray& operator=(const CSArray&) = delete;

  int GetCount() const { return m_count; }
  int GetFreeSlots() const { return m_freeSlots; }
  int GetBlockCount() const {
    int n = 0;
    for (Block* b = m_first; b; b = b->next) ++n;
    return n;
  }
  bool HasBlocks() const { return m_first != nullptr; }

  // Appends a copy of value; the new index, or -1 when no block can be had.
  int Add(const T& value) {
    if (m_blockSize == 0) return -1;
    if (!m_last || m_last->used == m_blockSize) {
      Block* b = NewBlock();
      if (!b) return -1;
      b->prev = m_last;
      if (m_last)
        m_last->next = b;
      else
        m_first = b;
      m_last = b;
      m_freeSlots += m_blockSize;
    }
    m_last->items[m_last->used++] = value;
    ++m_count;
    --m_freeSlots;
    m_cachedBlock = m_last;
    m_cachedStart = m_count - m_last->used;
    return m_count - 1;
  }

  // Element i, 0 <= i < GetCount(). The walk starts from whichever known block is nearer.
  T& GetAt(int i) {
    Block* b = Find(i);
    return b->items[i - m_cachedStart];
  }

  void RemoveAt(int i) {
    if (i < 0 || i >= m_count) return;
    Block* b = Find(i);
    const int start = m_cachedStart;
    --m_count;
    if (b->used > 1) {
      for (int k = i - start; k + 1 < b->used; ++k) b->items[k] = b->items[k + 1];
      --b->used;
      ++m_freeSlots;
      if (NeedsCompaction()) Compact();
      return;
    }
    if (b->prev)
      b->prev->next = b->next;
    else
      m_first = b->next;
    if (b->next)
      b->next->prev = b->prev;
    else
      m_last = b->prev;
    DeleteBlock(b);
    m_freeSlots += 1 - m_blockSize;
    m_cachedBlock = m_first;
    m_cachedStart = m_first ? 0 : -1;
  }

  virtual bool NeedsCompaction() const {
    if (m_freeSlots < m_blockSize) return false;
    return (m_freeSlots - m_blockSize) * 100 > m_wastePercent * m_count;
  }

  // Fills every block but the last from the blocks after it, freeing blocks that empty.
  void Compact() {
    for (Block* b = m_first; b; b = b->next) {
      while (b->used < m_blockSize && b->next) {
        Block* n = b->next;
        b->items[b->used++] = n->items[0];
        for (int k = 0; k + 1 < n->used; ++k) n->items[k] = n->items[k + 1];
        if (--n->used == 0) {
          b->next = n->next;
          if (n->next)
            n->next->prev = b;
          else
            m_last = b;
          DeleteBlock(n);
        }
      }
    }
    m_cachedBlock = m_first;
    m_cachedStart = m_first ? 0 : -1;
    m_freeSlots = m_last ? m_blockSize - m_last->used : 0;
  }

  virtual void FreeBlocks() {
    for (Block* b = m_first; b;) {
      Block* n = b->next;
      DeleteBlock(b);
      b = n;
    }
    m_first = m_last = m_cachedBlock = nullptr;
  }

  // Back to the empty state, as the exports leave their result array after each call.
  void Empty() {
    FreeBlocks();
    m_cachedStart = -1;
    m_count = 0;
    m_freeSlots = 0;
  }

 private:
  struct Block {
    Block* prev = nullptr;
    Block* next = nullptr;
    T* items = nullptr;
    std::uint16_t used = 0;
  };

  // One allocation holds a block and its elements.
  static constexpr std::size_t ItemsOffset() {
    return (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);
  }
  Block* NewBlock() {
    void* raw = ::operator new(
        ItemsOffset() + sizeof(T) * m_blockSize,
        std::align_val_t(alignof(Block) > alignof(T) ? alignof(Block) : alignof(T)), std::nothrow);
    if (!raw) return nullptr;
    Block* b = new (raw) Block;
    b->items = reinterpret_cast<T*>(static_cast<char*>(raw) + ItemsOffset());
    for (std::uint16_t k = 0; k < m_blockSize; ++k) new (b->items + k) T();
    return b;
  }
  void DeleteBlock(Block* b) {
    for (std::uint16_t k = 0; k < m_blockSize; ++k) b->items[k].~T();
    b->~Block();
    ::operator delete(static_cast<void*>(b),
                      std::align_val_t(alignof(Block) > alignof(T) ? alignof(Block) : alignof(T)),
                      std::nothrow);
  }

  Block* Find(int i) {
    Block* b = m_cachedBlock;
    int s = m_cachedStart;
    if (!b) {
      b = m_first;
      s = 0;
    }
    if (i < s) {
      if (2 * i < s) {
        b = m_first;
        s = 0;
        while (i >= s + b->used) {
          s += b->used;
          b = b->next;
        }
      } else {
        while (i < s) {
          b = b->prev;
          s -= b->used;
        }
      }
    } else if (i >= s + b->used) {
      if (m_count + s < 2 * i) {
        b = m_last;
        s = m_count - b->used;
        while (i < s) {
          b = b->prev;
          s -= b->used;
        }
      } else {
        while (i >= s + b->used) {
          s += b->used;
          b = b->next;
        }
      }
    }
    m_cachedBlock = b;
    m_cachedStart = s;
    return b;
  }

  int m_cachedStart = -1;
  int m_count = 0;
  std::uint16_t m_blockSize;
  int m_freeSlots = 0;
  std::uint8_t m_wastePercent;
  Block* m_cachedBlock = nullptr;
  Block* m_first = nullptr;
  Block* m_last = nullptr;
};
