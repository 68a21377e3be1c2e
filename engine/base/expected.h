#pragma once

#include <utility>
#include <variant>

namespace binquelm {

// A value or the error that stood in its way; the few members of C++23's std::expected that
// callers here need, so that it can take its place later.
template <typename T, typename E>
class Expected {
  public:
    Expected(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return content_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Only when has_value(); std::bad_variant_access otherwise.
    const T& value() const& { return std::get<0>(content_); }
    T& value() & { return std::get<0>(content_); }
    T&& value() && { return std::get<0>(std::move(content_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Only when !has_value(); std::bad_variant_access otherwise.
    const E& error() const { return std::get<1>(content_); }

  private:
    std::variant<T, E> content_;
};

}  // namespace binquelm
