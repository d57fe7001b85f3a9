// The input decoder on arbitrary bytes arriving at arbitrary times. It
// never yields more events than bytes plus timeouts; every event is a key
// word the program knows, the unknown key, a mouse report within bounds or
// a wheel notch; and the same bytes, however they are split (each part in
// time), decode to the same events.
#include <algorithm>
#include <set>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ui/keys.h"
#include "ui/term/decode.h"

using namespace ui;

namespace {

const std::set<uint16_t>& known_words() {
    static const std::set<uint16_t> words = [] {
        std::set<uint16_t> w{key::Unknown, key::Esc};
        for (int b = 0; b < 256; ++b) w.insert(term::byte_word(static_cast<uint8_t>(b)));
        for (int c = 0x20; c < 0x7F; ++c) w.insert(key::alt(static_cast<uint8_t>(c)));
        for (int c = 0x80; c < 0x100; ++c) w.insert(static_cast<uint16_t>(c));  // CP437 text
        const term::KeyTable table;
        for (const term::KeySequence& k : table.entries()) w.insert(k.word);
        return w;
    }();
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzing::Bytes in(data, size);
    const bool utf8 = in.byte() & 1;
    const unsigned delay = in.below(60);

    // Chunks of bytes, each arriving some time after the one before.
    struct Chunk {
        std::string bytes;
        unsigned gap;
    };
    std::vector<Chunk> chunks;
    std::string all;
    while (!in.empty()) {
        unsigned gap = in.below(4) == 0 ? in.below(200) : 0;
        std::string bytes = in.take(1 + in.below(16));
        all += bytes;
        chunks.push_back({bytes, gap});
    }

    term::InputDecoder d(utf8, {}, delay);
    uint64_t now = 0;
    std::size_t timeouts = 0;
    std::vector<InputEvent> events;
    for (const Chunk& c : chunks) {
        now += c.gap;
        if (d.deadline() && now >= *d.deadline()) ++timeouts;
        d.feed(c.bytes, now);
        d.take(events);
    }
    if (d.deadline()) ++timeouts;
    // Past the escape delay and past the time a paste may stand still.
    d.expire(now + std::max(delay, term::InputDecoder::kPasteIdleMs) + 1);
    d.take(events);
    if (d.deadline()) fuzzing::fail("a sequence is still pending after its deadline");

    if (events.size() > all.size() + timeouts) fuzzing::fail("more events than bytes and timeouts");
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Key:
                if (!known_words().count(e.key)) fuzzing::fail("an unknown key word");
                break;
            case InputEvent::Kind::Mouse:
                if (e.buttons > 7 || e.x < 1 || e.y < 1 || e.x > 65535 || e.y > 65535)
                    fuzzing::fail("a mouse report out of bounds");
                break;
            case InputEvent::Kind::Wheel:
                if ((e.notch != -1 && e.notch != 1) || e.x < 1 || e.y < 1)
                    fuzzing::fail("a wheel notch out of bounds");
                break;
        }
    }

    // The same bytes split anywhere, every part in time, decode the same as
    // the bytes at once.
    term::InputDecoder whole(utf8, {}, delay);
    whole.feed(all, 0);
    whole.expire(delay + 1);
    std::vector<InputEvent> at_once;
    whole.take(at_once);
    if (!all.empty() && delay > 0) {
        std::size_t cut = data[0] % all.size();
        term::InputDecoder split(utf8, {}, delay);
        split.feed(all.substr(0, cut), 0);
        split.feed(all.substr(cut), delay - 1);
        split.expire(2 * delay + 1);
        std::vector<InputEvent> parts;
        split.take(parts);
        if (parts != at_once) fuzzing::fail("a split arrival decoded differently");
    }
    return 0;
}
