// A list kept by value that shares its elements until it is changed: copying
// it copies a pointer, and the first change of a copy copies the elements.
// The working state's lists are copied by every operation that changes the
// other one (a device deleted copies the formula list), and kept in the undo
// history; shared, a site's thousands of formulas are not copied, compared or
// freed when only the library changes.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vostrel {

template <class T>
class SharedList {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = typename std::vector<T>::iterator;

  SharedList() = default;
  SharedList(std::vector<T> items) : items_(std::make_shared<std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
  SharedList& operator=(std::vector<T> items) {
    items_ = std::make_shared<std::vector<T>>(std::move(items));
    return *this;
  }
  SharedList& operator=(std::initializer_list<T> items) { return *this = std::vector<T>(items); }
  // A list of elements of another kind that make these (texts into the
  // formula list's shared texts), each made from its own.
  template <class U>
    requires(!std::same_as<U, T> && std::constructible_from<T, const U&>)
  SharedList(const std::vector<U>& items) : SharedList(std::vector<T>(items.begin(), items.end())) {}
  template <class U>
    requires(!std::same_as<U, T> && std::constructible_from<T, const U&>)
  SharedList& operator=(const std::vector<U>& items) {
    return *this = std::vector<T>(items.begin(), items.end());
  }

  // Reading: the shared elements.
  const std::vector<T>& get() const { return items_ ? *items_ : none(); }
  operator const std::vector<T>&() const { return get(); }
  size_type size() const { return get().size(); }
  bool empty() const noexcept { return !items_ || items_->empty(); }
  const_iterator begin() const { return get().begin(); }
  const_iterator end() const { return get().end(); }
  const_iterator cbegin() const { return get().begin(); }
  const_iterator cend() const { return get().end(); }
  const T& operator[](size_type i) const { return get()[i]; }
  const T& at(size_type i) const { return get().at(i); }
  const T& front() const { return get().front(); }
  const T& back() const { return get().back(); }

  // Changing: the elements made this list's own first. The copy has room
  // for one more, as most changes add one: the new element then moves none
  // of the copied ones.
  std::vector<T>& edit() {
    if (!items_) {
      items_ = std::make_shared<std::vector<T>>();
    } else if (items_.use_count() > 1) {
      auto own = std::make_shared<std::vector<T>>();
      own->reserve(items_->size() + 1);
      own->insert(own->end(), items_->begin(), items_->end());
      items_ = std::move(own);
    }
    return *items_;
  }
  iterator begin() { return edit().begin(); }
  iterator end() { return edit().end(); }
  T& operator[](size_type i) { return edit()[i]; }
  T& back() { return edit().back(); }
  void push_back(const T& v) { edit().push_back(v); }
  void push_back(T&& v) { edit().push_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return edit().emplace_back(std::forward<A>(a)...);
  }
  iterator erase(const_iterator at) {
    const auto k = at - get().begin();
    auto& v = edit();
    return v.erase(v.begin() + k);
  }
  iterator erase(const_iterator from, const_iterator to) {
    const auto a = from - get().begin(), b = to - get().begin();
    auto& v = edit();
    return v.erase(v.begin() + a, v.begin() + b);
  }
  template <class It>
  iterator insert(const_iterator at, It from, It to) {
    const auto k = at - get().begin();
    auto& v = edit();
    return v.insert(v.begin() + k, from, to);
  }
  iterator insert(const_iterator at, std::initializer_list<T> items) { return insert(at, items.begin(), items.end()); }
  void reserve(size_type n) { edit().reserve(n); }
  void clear() { items_.reset(); }

  // Two lists that share their elements are equal without a look at them.
  friend bool operator==(const SharedList& a, const SharedList& b) {
    return a.items_ == b.items_ || a.get() == b.get();
  }
  template <class U>
  friend bool operator==(const SharedList& a, const std::vector<U>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const T& x, const U& y) { return x == y; });
  }
  // Whether the two share their elements (then they are equal).
  bool sharedWith(const SharedList& other) const { return items_ == other.items_; }

 private:
  static const std::vector<T>& none() {
    static const std::vector<T> none;
    return none;
  }
  std::shared_ptr<std::vector<T>> items_;
};

}  // namespace vostrel
