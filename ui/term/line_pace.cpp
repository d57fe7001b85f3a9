#include "ui/term/line_pace.h"

#include <algorithm>

namespace ui::term {

namespace {

// A frame this small says more about the line's delay than about its speed.
constexpr std::size_t kMinMeasuredBytes = 128;
// Requests given up on, with none ever answered, before no more are sent.
constexpr int kMaxUnanswered = 2;

}  // namespace

bool LinePace::in_transit(uint64_t now) const {
    if (m_frame_bytes == 0) return false;
    // The clock counts whole milliseconds: at least one has passed.
    const uint64_t elapsed = std::max<uint64_t>(now - std::min(now, m_frame_at), 1);
    return static_cast<double>(elapsed) * m_rate < static_cast<double>(m_frame_bytes);
}

bool LinePace::on_its_way(uint64_t now) const {
    if (m_frame_bytes == 0) return false;
    if (in_transit(now)) return true;
    return now - std::min(now, m_frame_at) < kBurstMs &&
           now - std::min(now, m_answer_at) >= kFreshMs;
}

void LinePace::ask(uint64_t now, uint64_t at, std::size_t bytes, std::string& out) {
    out += m_request;
    m_asked = true;
    m_asked_at = at;
    m_asked_bytes = bytes;
    m_give_up_at = now + kAnswerGraceMs +
                   static_cast<uint64_t>(2.0 * static_cast<double>(bytes) / kSlowLineBytesPerMs);
}

bool LinePace::may_draw(uint64_t now, bool own_backlog, std::size_t device_queue,
                        std::string& out) {
    if (own_backlog || device_queue > 0) return false;
    if (m_asked && now >= m_give_up_at) {
        // No answer in far more than the slowest line would take: the
        // terminal does not answer, or no longer does.
        m_asked = false;
        m_answers = false;
        if (!m_answered && ++m_unanswered >= kMaxUnanswered) m_request.clear();
    }
    if (!m_answers) return true;
    if (m_asked) return false;
    if (!on_its_way(now)) return true;
    ask(now, m_frame_at, m_frame_bytes, out);
    return false;
}

void LinePace::drew(uint64_t now, std::size_t bytes, std::string& out) {
    if (bytes == 0) return;
    // The first frame asks, to learn the line; later ones while the one
    // before may be on its way, until the terminal is known to answer
    // (once it is, no frame goes out while the one before may be).
    const bool ask_now = m_first || (!m_answers && on_its_way(now));
    m_first = false;
    m_frame_at = now;
    m_frame_bytes = bytes;
    if (ask_now && !m_asked && !m_request.empty()) ask(now, now, bytes, out);
}

void LinePace::answered(uint64_t now) {
    m_answers = m_answered = true;
    m_unanswered = 0;
    m_answer_at = now;
    if (!m_asked) return;  // late, for a request given up on
    m_asked = false;
    if (m_asked_bytes >= kMinMeasuredBytes) {
        const uint64_t took = std::max<uint64_t>(now - std::min(now, m_asked_at), 1);
        m_rate = static_cast<double>(m_asked_bytes) / static_cast<double>(took);
    }
    m_frame_bytes = 0;
}

std::optional<uint64_t> LinePace::next_check(uint64_t now, std::size_t device_queue) const {
    if (device_queue > 0) return now + kQueueRecheckMs;
    if (m_asked && m_answers) return m_give_up_at;
    return std::nullopt;
}

void LinePace::reset() {
    m_asked = false;
    m_frame_bytes = 0;
}

}  // namespace ui::term
