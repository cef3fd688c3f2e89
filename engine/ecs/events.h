#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// A typed event queue, held as a resource. Events live for two frames (`update` runs at the
// start of each), so a reader that runs before the writer in a frame still sees them in the next.
template <class E>
class Events {
public:
    void send(E event) { current_.push_back(std::move(event)); }
    void update() {
        previous_ = std::exchange(current_, {});
        first_current_ += previous_.size();
    }
    // Events sent since the last update.
    std::span<const E> this_frame() const { return current_; }

    // The events a reader has not yet seen, given the sequence number it has read up to.
    std::vector<E> read_from(std::size_t& cursor) const {
        std::vector<E> out;
        const std::size_t first_previous = first_current_ - previous_.size();
        for (std::size_t i = std::max(cursor, first_previous); i < first_current_ + current_.size(); ++i) {
            out.push_back(i < first_current_ ? previous_[i - first_previous] : current_[i - first_current_]);
        }
        cursor = first_current_ + current_.size();
        return out;
    }

private:
    std::vector<E> previous_;
    std::vector<E> current_;
    std::size_t first_current_ = 0;  // sequence number of current_[0]
};

template <class E>
class EventWriter {
public:
    explicit EventWriter(Events<E>& events) : events_(&events) {}
    void send(E event) { events_->send(std::move(event)); }

private:
    Events<E>* events_;
};

template <class E>
class EventReader {
public:
    EventReader(const Events<E>& events, std::size_t& cursor) : events_(&events), cursor_(&cursor) {}
    // Each event once per reader.
    std::vector<E> read() { return events_->read_from(*cursor_); }

private:
    const Events<E>* events_;
    std::size_t* cursor_;
};

}  // namespace engine
