// A handle of the system's, of any kind, closed once: by close(), which
// tells whether the system took it, or else as it goes out of scope. Its
// traits say what stands for no handle and how one is closed.
#pragma once

#include <utility>

template <typename traits> class owned {
public:
  using handle = typename traits::handle;
  owned() = default;
  explicit owned(handle value, traits how = traits()) : value_(value), how_(how) {}
  owned(owned &&other) noexcept : value_(other.release()), how_(other.how_) {}
  owned &operator=(owned &&other) noexcept {
    if (this != &other) {
      close();
      how_ = other.how_;
      value_ = other.release();
    }
    return *this;
  }
  owned(const owned &) = delete;
  owned &operator=(const owned &) = delete;
  ~owned() { close(); }
  handle get() const { return value_; }
  bool valid() const { return value_ != traits::none(); }
  handle release() { return std::exchange(value_, traits::none()); }
  bool close() { return !valid() || how_.close(release()); }

private:
  handle value_ = traits::none();
  traits how_;
};
