#pragma once
#include <functional>
#include <string>

// A value that refills by one unit per whole period of server time while it is below its
// maximum. The value is read and written through the holder's own accessors, so the holder's
// rules (a clamping setter) apply to every write. An observer destroyed while registered with
// the facade takes itself off its list.
class RecoverObserver {
public:
    using Reader = std::function<double()>;
    using Writer = std::function<void(double)>;
    using TickCallback = std::function<void(const std::string&)>;
    using RecoverCallback = std::function<void()>;

    // field: the value's name, which also names its stored period start; minutesRecover:
    // minutes per unit (at least 1).
    RecoverObserver(Reader read, Writer write, std::string field, int maxValue, int minutesRecover,
                    TickCallback tickCallback, RecoverCallback recoverCallback);
    ~RecoverObserver();
    RecoverObserver(const RecoverObserver&) = delete;
    RecoverObserver& operator=(const RecoverObserver&) = delete;

    const std::string& field() const { return _field; }
    // The value is below the maximum.
    bool actived() const;
    // Credits the whole periods since startAt (server ms): true when it credited. Otherwise
    // hands the tick callback the time left in the current period as mm:ss.
    bool updateOnTime(double startAt);

    // The countdown text for `leftMs` left in a period (minutes not limited to two digits).
    static std::string countdownText(double leftMs);

private:
    Reader _read;
    Writer _write;
    std::string _field;
    int _max;
    int _mins;
    TickCallback _tickCallback;
    RecoverCallback _recoverCallback;
};
