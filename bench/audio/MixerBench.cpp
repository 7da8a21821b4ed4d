#include <benchmark/benchmark.h>

#include <chrono>

#include "TestSignals.h"
#include "platform/audio/Mixer.h"

using namespace plat;
using namespace audiotest;

// One second of output with eight channels as a run has them: six decoded effects (one of
// them a loop), a streamed music track and the generated engine. The stream is decoded in
// the same call, as the device's decoder thread would, so its cost is counted too. Reported
// as "core": the fraction of one core that playing in real time takes.
static void BM_MixOneSecondOfEightChannels(benchmark::State& state) {
    std::string path = tempPath("bench_music.mp3");
    writeFile(path, mp3(sine(44100 * 10, 44100, 0.3f), 44100));
    SoundPtr music = Sound::openStream(path, nullptr);
    std::vector<SoundPtr> effects;
    for (int i = 0; i < 6; ++i) effects.push_back(Sound::fromFrames(sine(44100 / 2 + i * 1000, 44100, 0.2f)));
    SoundPtr engine = Sound::generated();
    auto engineSample = sine(20000, 44100, 0.2f);
    size_t readPos = 0;
    auto conn = engine->sampleData.scoped([&](SampleBlock& b) {
        for (int i = 0; i < 2048; ++i, readPos = (readPos + 1) % 20000)
            b.writeFrame(engineSample[2 * readPos], engineSample[2 * readPos + 1]);
    });

    Mixer mixer;
    mixer.play(music, 0, 99999, 0.55f, 0);
    mixer.play(engine, 0, 0, 0.3f, 0);
    for (size_t i = 0; i < effects.size(); ++i) mixer.play(effects[i], 0, 99999, 0.3f, float(i) / 3.0f - 1.0f);

    std::vector<float> out(1024 * 2);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // One second in device-sized callbacks, with a main-thread pump every 30th of a second.
        for (int block = 0; block < 44100 / 1024 + 1; ++block) {
            if (block % 2 == 0) mixer.pump();
            mixer.render(out.data(), 1024);
            benchmark::DoNotOptimize(out.data());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["core"] = seconds / double(state.iterations()) / (double(44100 / 1024 + 1) * 1024 / 44100.0);
    if (mixer.playingCount() != 8) state.SkipWithError("a channel stopped during the benchmark");
}
BENCHMARK(BM_MixOneSecondOfEightChannels)->Unit(benchmark::kMillisecond);
