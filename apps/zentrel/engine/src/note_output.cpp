// Note outputs: the value read as a pitch (1 volt per octave, 0 volts = note 60), snapped to the
// output's pitch table when it has one, played as a note with a pitch bend for what lies between
// two note numbers.
#include "output_common.hpp"
#include "zentrel/engine.hpp"

namespace zentrel {

namespace {

using namespace midi;

constexpr std::uint8_t velocity = 100;
// A note change is a note off, a bend and a note on, sent together or not at all.
constexpr std::size_t note_change_events = 3;
// Bends smaller than this fraction of a semitone are not worth sending.
constexpr float bend_threshold = 0.005f;

} // namespace

// The nearest pitch of the output's table, repeated every period above its root. Ties go to the
// next period's root first, then to the lower of two entries.
float Engine::snap_pitch(std::size_t o, float volts) const {
    const auto [period, root] = pitch_params_[o];
    const float x = volts - root;
    const float k = std::floor(x / period);
    const float r = x - k * period;
    float best = period;
    float best_distance = std::fabs(period - r);
    for (const float entry : quantizers_[o].entries()) {
        const float distance = std::fabs(entry - r);
        if (distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return (root + k * period) + best;
}

void Engine::play_note(std::size_t o, float value, const Tick& tick, EventList& events) {
    const Output& output = patch_.outputs[o];
    float volts = output.volts.low + value * (output.volts.high - output.volts.low);
    if (output.quantize && !quantizers_[o].entries().empty()) volts = snap_pitch(o, volts);
    const float f = clamp(volts * 12.0f + 60.0f, 0.0f, 127.0f);
    const auto number = saturating_cast<std::uint8_t>(round_half_away(f));
    const std::uint8_t channel = channel_of(output);

    Note& note = notes_[o];
    const bool start = hold_beats(output) > 0.0f
                           ? retrigger_[o]
                           : !(note.active && note.channel == channel && note.note == number);
    if (!start || events.free() < note_change_events) return;

    if (note.active) events.push({tick.index, note_off, note.channel, note.note, 0});
    // The bend goes out when this note needs one, and once more to centre it after a bent note.
    const float fraction = f - static_cast<float>(number);
    const bool needs_bend = std::fabs(fraction) > bend_threshold;
    if (needs_bend || bent_[o]) {
        const auto bend = saturating_cast<std::uint16_t>(
            clamp(round_half_away(fraction * 0.5f * 8192.0f + 8192.0f), 0.0f, 16383.0f));
        events.push({tick.index, pitch_bend, channel, low7(bend), high7(bend)});
        bent_[o] = needs_bend;
    }
    events.push({tick.index, note_on, channel, number, velocity});
    note = {.active = true, .channel = channel, .note = number};
    retrigger_[o] = false;
}

} // namespace zentrel
