#pragma once
// A single pass over rows in a tag's order. It fetches stored rows in batches and releases
// its statement between them, so a long walk never pins an old snapshot of the file.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "tables/row.h"

namespace dilna {

class RowRange {
 public:
  struct Source {
    virtual ~Source() = default;
    // The next batch of rows in order; empty when there are no more.
    virtual std::vector<Row> next_batch() = 0;
  };

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = const Row*;
    using reference = const Row&;
    iterator() = default;
    explicit iterator(RowRange* range) : range_(range) { settle(); }
    const Row& operator*() const { return range_->batch_[index_]; }
    const Row* operator->() const { return &range_->batch_[index_]; }
    iterator& operator++() {
      ++index_;
      settle();
      return *this;
    }
    bool operator==(const iterator& other) const { return range_ == other.range_; }

   private:
    void settle() {
      if (range_ != nullptr && index_ >= range_->batch_.size()) {
        index_ = 0;
        if (!range_->refill()) range_ = nullptr;
      }
    }
    RowRange* range_ = nullptr;
    std::size_t index_ = 0;
  };

  explicit RowRange(std::unique_ptr<Source> source) : source_(std::move(source)) {}
  // Starts the walk: a range is walked once.
  iterator begin() { return iterator(this); }
  iterator end() { return {}; }
  // The remaining rows, all at once. They are moved out: the range is done with them.
  std::vector<Row> all() {
    std::vector<Row> rows;
    if (batch_.empty()) refill();
    while (!batch_.empty()) {
      rows.reserve(rows.size() + batch_.size());
      std::move(batch_.begin(), batch_.end(), std::back_inserter(rows));
      refill();
    }
    return rows;
  }
  // The first row, moved out; nothing when there is none.
  std::optional<Row> first() {
    if (batch_.empty() && !refill()) return std::nullopt;
    return std::move(batch_.front());
  }

 private:
  bool refill() {
    batch_.clear();
    if (source_) batch_ = source_->next_batch();
    if (batch_.empty()) source_.reset();
    return !batch_.empty();
  }
  std::unique_ptr<Source> source_;
  std::vector<Row> batch_;
};

}  // namespace dilna
