/*
 * Plays the notes twice through FluidSynth and keeps the second pass, so note and reverb tails
 * that run over the loop's end are already sounding at its start. eventsFor lays both passes on
 * one frame clock that starts with the first pass. renderLoop sets up the synth, then alternates
 * between rendering up to the next event and applying it.
 */
#include "Renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

struct Event {
    long frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

// Both passes' notes as on/off events. A note that is struck again before it
// has ended is cut at the new strike, so its late note-off cannot silence the
// new one.
std::vector<Event> eventsFor(const std::vector<Note>& notes, double framesPerStep, long loop)
{
    struct Span {
        long on, off;
        int channel, key, velocity;
    };
    std::vector<Span> spans;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Note& n : notes) {
            // Each start is rounded from its own position, so errors do not add up, and the second
            // pass is shifted by exactly loop frames. At 5512.5 frames a step, step 3 starts at
            // 16538.
            long on = std::lround(n.start * framesPerStep) + pass * loop;
            // Even the shortest note lasts one frame.
            long off = std::max(on + 1, std::lround((n.start + n.length) * framesPerStep) + pass * loop);
            spans.push_back({on, off, n.channel, n.key, n.velocity});
        }
    }
    // The cutting below needs strikes in time order. As both passes are in one list, a note held
    // over the end of the first is also cut by a strike in the second.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.on < b.on; });
    std::map<std::pair<int, int>, size_t> sounding;
    for (size_t i = 0; i < spans.size(); ++i) {
        auto id = std::make_pair(spans[i].channel, spans[i].key);
        // A note over frames 100 to 500 struck again at 300 becomes 100 to 300. The same key on
        // another channel is left alone.
        if (auto it = sounding.find(id); it != sounding.end() && spans[it->second].off > spans[i].on)
            spans[it->second].off = spans[i].on;
        sounding[id] = i;
    }
    std::vector<Event> events;
    for (const Span& s : spans) {
        if (s.off <= s.on)
            continue; // cut to nothing by a strike on the same frame
        events.push_back({s.on, true, s.channel, s.key, s.velocity});
        events.push_back({s.off, false, s.channel, s.key, 0});
    }
    // Note-offs before note-ons on the same frame.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // A cut note's off falls on the very frame of the new strike; applied after the on, it
        // would silence the new note.
        if (a.frame != b.frame)
            return a.frame < b.frame;
        return !a.on && b.on;
    });
    return events;
}

} // namespace

StereoBuffer Renderer::renderLoop(const Song& song, const std::vector<Note>& notes, const std::string& soundFont)
{
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", Song::SAMPLE_RATE);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.5);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.55);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.3);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);

    // Declared after the settings, so it is destroyed before them, as FluidSynth requires.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth)
        throw std::runtime_error("cannot create the synthesiser");
    if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the SoundFont " + soundFont);

    fluid_synth_t* s = synth.get();
    for (const Part& p : song.parts) {
        // The bank only takes effect with the program change that follows, so it goes first.
        fluid_synth_bank_select(s, p.channel, p.bank);
        fluid_synth_program_change(s, p.channel, p.program);
        // Controllers 7, 10, 91 and 93 are volume, pan, reverb send and chorus send.
        fluid_synth_cc(s, p.channel, 7, p.volume);
        fluid_synth_cc(s, p.channel, 10, p.pan);
        fluid_synth_cc(s, p.channel, 91, p.reverb);
        fluid_synth_cc(s, p.channel, 93, 0);
    }
    // Channel 9 counted from 0 is MIDI's drum channel 10. Set after the parts, these values win if
    // a part also uses it.
    fluid_synth_program_change(s, 9, song.drumKit);
    fluid_synth_cc(s, 9, 7, song.drumVolume);
    fluid_synth_cc(s, 9, 91, song.drumReverb);
    fluid_synth_cc(s, 9, 93, 0);

    const long loop = song.loopFrames();
    std::vector<Event> events = eventsFor(notes, song.framesPerStep(), loop);

    StereoBuffer out;
    out.left.assign(loop, 0.0f);
    out.right.assign(loop, 0.0f);
    std::vector<float> l(4096), r(4096);
    long frame = 0;
    // Advances the synth to the given frame in blocks of at most 4096. Events on the same frame
    // render nothing between them and so take effect together.
    auto renderTo = [&](long until) {
        while (frame < until) {
            int n = static_cast<int>(std::min<long>(4096, until - frame));
            fluid_synth_write_float(s, n, l.data(), 0, 1, r.data(), 0, 1);
            for (int i = 0; i < n; ++i) {
                // Negative throughout the first pass, which is still rendered to bring the synth
                // into the state the loop ends in.
                long at = frame + i - loop; // keep the second pass only
                if (at >= 0 && at < loop) {
                    out.left[at] = l[i];
                    out.right[at] = r[i];
                }
            }
            frame += n;
        }
    };
    for (const Event& e : events) {
        // The events are sorted, so the rest are late too: note-offs past the end, whose tails the
        // first pass has already carried into the start.
        if (e.frame >= 2 * loop)
            break;
        renderTo(e.frame);
        if (e.on)
            fluid_synth_noteon(s, e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(s, e.channel, e.key);
    }
    // Renders what remains after the last event, so the buffer is filled to its end.
    renderTo(2 * loop);
    return out;
}
