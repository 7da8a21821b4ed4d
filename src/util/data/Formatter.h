#pragma once
#include <ctime>
#include <string>
#include <vector>

// Number, time and date formats. Every time the player sees is mm:ss.
class Formatter {
public:
    static inline bool use4DigitDelimiter = false;
    static constexpr int HOURS_PER_DAY = 8;

    // Whole minutes (not wrapped at an hour: 61:05), a colon, two-digit seconds; with pad the
    // minutes have at least two digits. A negative time reads 00:00.
    static std::string formatTimeNoMillis(long long ms, bool pad = true);
    static std::string addZero(long long n);
    static std::string addZeros(long long n, int width);
    static std::string formatLargeNumber(long long n, const std::string& separator = ",");
    // mm:ss.cc
    static std::string formatTime(long long ms);
    // hh:mm:ss; a negative time gives 00:00:00.
    static std::string formatLongTime(long long ms);
    // yyyy-mm-dd  hh:mm
    static std::string formatDate(const std::tm& date);
    static std::string formatDateNoTime(const std::tm& date);
    // "2d 4h" for 20 hours at 8 a day.
    static std::string formatDuration(long long hours, long long hoursPerDay = HOURS_PER_DAY);
    // Days, hours, minutes: 60 minutes carry into an hour only while more than 60 remain,
    // 24 hours into a day only while more than 24 remain.
    static std::vector<long long> formateTimeFromMinutes(long long minutes);
    static std::string shortenTextByLetters(const std::string& text, int letters);

    // A number as decimal text the way the texts show numbers: integers without a fraction,
    // others in their shortest exact form ("57.84").
    static std::string numberToText(double value);
};
