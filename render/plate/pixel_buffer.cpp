/*
 * Maps zero-filled anonymous memory and unmaps it when its owner goes. A buffer of a large page or
 * more gets an aligned start inside a longer mapping, so the usable start and the mapping's start
 * are kept apart. Moves hand over both and leave the source empty.
 */
#include "pixel_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "failure.h"

namespace gladewend {

namespace {

constexpr std::size_t LARGE_PAGE = 2u << 20;  // bytes: x86-64's transparent huge page
std::atomic<bool> small_pages_only{false};

}  // namespace

void PixelBuffer::set_small_pages_only(bool only) { small_pages_only = only; }

PixelBuffer::PixelBuffer(std::size_t bytes, const char* what) : size_(bytes) {
  // The switch is read once per buffer, here; buffers already made keep the pages they asked for.
  const bool large = bytes >= LARGE_PAGE && !small_pages_only;
  // One large page more than asked, so the start can be moved to a large page's boundary.
  mapped_ = large ? bytes + LARGE_PAGE : bytes;
  // mmap refuses a length of zero, so an empty buffer still maps one byte while its size stays 0.
  if (mapped_ == 0) mapped_ = 1;
  void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    mapped_ = 0;
    throw Failure(std::string("out of memory for ") + what + " (" + std::to_string(bytes) + " bytes)");
  }
  auto* base = static_cast<std::uint8_t*>(p);
  data_ = base;
  if (large) {
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    // With the mapping at 5 MiB, the remainder is 1 MiB and the start moves up 1 MiB to 6 MiB. The
    // outer remainder turns a full page's step into 0 when the base is already aligned.
    data_ = base + ((LARGE_PAGE - at % LARGE_PAGE) % LARGE_PAGE);
    // Only a hint: where the kernel says no, small pages serve the same.
    ::madvise(data_, bytes - bytes % LARGE_PAGE, MADV_HUGEPAGE);
  }
  base_ = base;
}

void PixelBuffer::release_front(std::size_t bytes) {
  // Rounds down so that bytes not yet read stay intact: a request for 5 MiB gives back 4 MiB.
  const std::size_t whole = std::min(bytes, size_) / LARGE_PAGE * LARGE_PAGE;
  if (whole) ::madvise(data_, whole, MADV_DONTNEED);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)),
      base_(std::exchange(other.base_, nullptr)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  // Without this test a self-move would unmap the very memory it is about to keep.
  if (this != &other) {
    this->~PixelBuffer();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
    base_ = std::exchange(other.base_, nullptr);
  }
  return *this;
}

PixelBuffer::~PixelBuffer() {
  if (base_) ::munmap(base_, mapped_);
  base_ = nullptr;
}

}  // namespace gladewend
