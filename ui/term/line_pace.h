// Whether the terminal has taken the frames written so far, as far as the
// program can know: so that on a slow line a new frame waits until the
// last one is through and then shows the screen as it is by then, instead
// of queueing behind frames nobody wants any more. On a fast line it
// changes nothing.
//
// What can be known: the program's own bytes not yet written; the device's
// queue, where it tells (a serial line; a pseudo-terminal always says 0);
// and a terminal's answer to a request for its attributes, which comes
// once it has read everything before the request. Where the description
// has that request, the first frame carries one, so that its answer shows
// how fast the line is; later a request goes out only when a frame comes
// while the one before may still be on its way: by the speed the line has
// shown, or, for a frame right behind the last when no answer has come for
// a while, because the line may have slowed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ui::term {

class LinePace {
  public:
    // The slowest line the program expects, in bytes a millisecond (9600
    // baud at ten bits a byte): until an answer has shown better, a frame
    // counts as on its way for as long as such a line would take.
    static constexpr double kSlowLineBytesPerMs = 0.96;
    // Past the slowest line's time for what was in flight, plus this, an
    // answer is no longer waited for.
    static constexpr uint64_t kAnswerGraceMs = 2000;
    // A device queue that is not empty is looked at again this often.
    static constexpr uint64_t kQueueRecheckMs = 20;
    // A frame this soon after the last one is part of a burst (a held key).
    static constexpr uint64_t kBurstMs = 100;
    // The speed the line has shown counts as old after this long.
    static constexpr uint64_t kFreshMs = 1000;

    // request: the description's request for the terminal's attributes,
    // empty when it has none.
    explicit LinePace(std::string request) : m_request(std::move(request)) {}

    // True when a new frame may be written now: nothing of the program's
    // own waits (own_backlog), the device holds nothing, and the terminal
    // is not known to be still reading the last frame. When that last frame
    // may be on its way and was followed by no request, the request goes
    // out now, alone, in out, and the frame waits for its answer.
    bool may_draw(uint64_t now, bool own_backlog, std::size_t device_queue, std::string& out);
    // A frame of `bytes` bytes was just added to out; a request may follow it.
    void drew(uint64_t now, std::size_t bytes, std::string& out);
    // The terminal answered: everything before the request is shown.
    void answered(uint64_t now);
    // When a frame that waits should be looked at again though nothing came.
    std::optional<uint64_t> next_check(uint64_t now, std::size_t device_queue) const;
    // Back from a stop, or the output given up: nothing is on its way.
    void reset();

    // What the line has shown, in bytes a millisecond.
    double rate() const { return m_rate; }
    bool answers() const { return m_answers; }
    bool asked() const { return m_asked; }
    // When the answer to the request out is no longer waited for.
    uint64_t answer_due() const { return m_give_up_at; }

  private:
    bool in_transit(uint64_t now) const;
    bool on_its_way(uint64_t now) const;
    // A request after `bytes` bytes that went out at `at`.
    void ask(uint64_t now, uint64_t at, std::size_t bytes, std::string& out);

    std::string m_request;
    double m_rate = kSlowLineBytesPerMs;
    bool m_first = true;            // no frame written yet
    bool m_answers = false;         // the terminal answers (it did, and has not stopped)
    bool m_answered = false;        // it ever did
    int m_unanswered = 0;           // requests given up on, while none was ever answered
    bool m_asked = false;           // a request is out, not yet answered
    uint64_t m_asked_at = 0;        // when the frame before it went out
    std::size_t m_asked_bytes = 0;  // that frame's bytes
    uint64_t m_give_up_at = 0;
    uint64_t m_answer_at = 0;
    uint64_t m_frame_at = 0;  // the last frame, and its bytes while it may be on its way
    std::size_t m_frame_bytes = 0;
};

}  // namespace ui::term
