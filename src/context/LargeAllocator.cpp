#include "context/LargeAllocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

// Under AddressSanitizer every block comes from malloc, so that the
// sanitizer watches the large ones too.
#if defined(__SANITIZE_ADDRESS__)
#define CONVERTD_MAP_LARGE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONVERTD_MAP_LARGE_BLOCKS 0
#endif
#endif
#ifndef CONVERTD_MAP_LARGE_BLOCKS
#define CONVERTD_MAP_LARGE_BLOCKS 1
#endif

namespace {

bool Mapped(size_t bytes) { return CONVERTD_MAP_LARGE_BLOCKS && bytes >= kLargeBlock; }

void* Map(size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(p, bytes, MADV_HUGEPAGE);  // a request: without huge pages all works as before
#endif
  return p;
}

}  // namespace

void* AllocateBlock(size_t bytes) {
  if (bytes == 0) return nullptr;
  if (Mapped(bytes)) return Map(bytes);
  void* p = std::malloc(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* ResizeBlock(void* p, size_t oldBytes, size_t newBytes) {
  if (p == nullptr) return AllocateBlock(newBytes);
  if (newBytes == 0) {
    FreeBlock(p, oldBytes);
    return nullptr;
  }
  if (Mapped(oldBytes) && Mapped(newBytes)) {
    void* q = ::mremap(p, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (q == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (newBytes > oldBytes) ::madvise(q, newBytes, MADV_HUGEPAGE);
#endif
    return q;
  }
  if (!Mapped(oldBytes) && !Mapped(newBytes)) {
    void* q = std::realloc(p, newBytes);
    if (q == nullptr) throw std::bad_alloc();
    return q;
  }
  // Across the size where blocks are mapped: a new block and a copy.
  void* q = AllocateBlock(newBytes);
  std::memcpy(q, p, oldBytes < newBytes ? oldBytes : newBytes);
  FreeBlock(p, oldBytes);
  return q;
}

void FreeBlock(void* p, size_t bytes) {
  if (p == nullptr) return;
  if (Mapped(bytes)) {
    ::munmap(p, bytes);
  } else {
    std::free(p);
  }
}
