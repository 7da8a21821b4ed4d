#include "cn/Quenzel/RecoverObserver.h"

#include <cmath>
#include <limits>

#include "cn/Quenzel/Vrin.h"

RecoverObserver::RecoverObserver(Reader read, Writer write, std::string field, int maxValue, int minutesRecover,
                                 TickCallback tickCallback, RecoverCallback recoverCallback)
    : _read(std::move(read)), _write(std::move(write)), _field(std::move(field)), _max(maxValue),
      // A period of no time would credit without end.
      _mins(minutesRecover < 1 ? 1 : minutesRecover), _tickCallback(std::move(tickCallback)),
      _recoverCallback(std::move(recoverCallback)) {}

RecoverObserver::~RecoverObserver() { Vrin::removeRecoverObserver(this); }

bool RecoverObserver::actived() const { return _read && _read() < _max; }

std::string RecoverObserver::countdownText(double leftMs) {
    auto two = [](long long n) {
        std::string s = std::to_string(n);
        return s.size() == 1 ? "0" + s : s;
    };
    // A stored start from a damaged or edited store can be any number: keep the whole
    // minutes within what an integer holds (about 31,700 years).
    constexpr double kMaxLeftMs = 1e15;
    if (!(leftMs > 0)) leftMs = 0;
    if (leftMs > kMaxLeftMs) leftMs = kMaxLeftMs;
    const long long minutes = static_cast<long long>(std::trunc(leftMs / 60000));
    const long long seconds = static_cast<long long>(std::trunc(leftMs / 1000)) - minutes * 60;
    return two(minutes) + ":" + two(seconds);
}

bool RecoverObserver::updateOnTime(double startAt) {
    const double elapsed = Vrin::serverTime() - startAt;
    const double period = static_cast<double>(_mins) * 60 * 1000;
    double periods = std::trunc(elapsed / period);
    if (!std::isfinite(periods)) periods = 0;
    const int n = periods > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                          : static_cast<int>(periods < 0 ? 0 : periods);
    // Callbacks are copied first: one of them may destroy this observer.
    TickCallback tick = _tickCallback;
    if (n > 0) {
        RecoverCallback recover = _recoverCallback;
        if (_read && _write) {
            _write(_read() + n);
            if (_read() >= _max) _write(_max);
        }
        if (tick) tick("");
        if (recover) recover();
        return true;
    }
    if (tick) tick(countdownText(period - elapsed));
    return false;
}
