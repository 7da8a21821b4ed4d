/*
 * Turns numbers, millisecond times and calendar dates into text, with static methods that keep no
 * state beyond the use4DigitDelimiter switch. The time formats cut their input down with integer
 * division, so fractions are dropped and not rounded, and build their fields with addZero. Large
 * numbers are grouped digit by digit from the right, and numberToText picks the plainest form that
 * still holds the value.
 */
#include "util/data/Formatter.h"

#include <charconv>
#include <cmath>

std::string Formatter::formatTimeNoMillis(long long ms, bool pad) {
    if (ms < 0) ms = 0;
    const long long s = ms / 1000;
    const long long seconds = s % 60;
    const long long minutes = s / 60;
    return (pad ? addZero(minutes) : std::to_string(minutes)) + ":" + addZero(seconds);
}

// A negative number gets no zero, and one of two or more digits passes unchanged.
std::string Formatter::addZero(long long n) { return (n < 10 && n >= 0 ? "0" : "") + std::to_string(n); }

std::string Formatter::addZeros(long long n, int width) {
    std::string digits = std::to_string(n);
    while (static_cast<int>(digits.size()) < width) digits = "0" + digits;
    return digits;
}

std::string Formatter::formatLargeNumber(long long n, const std::string& separator) {
    const bool negative = n < 0;
    // Adding 1 before negating keeps the lowest long long from overflowing: -1234567 becomes
    // 1234566, then 1234567 as unsigned.
    std::string digits = std::to_string(negative ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
    if (digits.size() >= 5 || (digits.size() == 4 && use4DigitDelimiter)) {
        std::string grouped;
        int count = 0;
        for (size_t k = digits.size(); k-- > 0;) {
            grouped.insert(0, 1, digits[k]);
            // The k > 0 test prevents a leading separator: 123456 gives "123,456", not ",123,456".
            if (++count % 3 == 0 && k > 0) grouped.insert(0, separator);
        }
        digits = grouped;
    }
    return (negative ? "-" : "") + digits;
}

std::string Formatter::formatTime(long long ms) {
    if (ms < 0) ms = 0;
    const long long minutes = ms / 60000;
    const long long seconds = ms / 1000 % 60;
    // Cut, not rounded: 61239 ms leaves 239, so 23 hundredths and "01:01.23".
    const long long hundredths = static_cast<long long>((ms % 1000) * 0.1);
    return addZero(minutes) + ":" + addZero(seconds) + "." + addZero(hundredths);
}

std::string Formatter::formatLongTime(long long ms) {
    if (ms < 0) return "00:00:00";
    const long long s = ms / 1000;
    // Hours do not wrap at a day: 90061000 ms gives "25:01:01".
    return addZero(s / 3600) + ":" + addZero(s / 60 % 60) + ":" + addZero(s % 60);
}

std::string Formatter::formatDate(const std::tm& date) {
    return formatDateNoTime(date) + "  " + addZero(date.tm_hour) + ":" + addZero(date.tm_min);
}

std::string Formatter::formatDateNoTime(const std::tm& date) {
    // std::tm counts years from 1900 and months from 0.
    return std::to_string(date.tm_year + 1900) + "-" + addZero(date.tm_mon + 1) + "-" + addZero(date.tm_mday);
}

std::string Formatter::formatDuration(long long hours, long long hoursPerDay) {
    if (hoursPerDay <= 0) return "0d " + std::to_string(hours) + "h";
    return std::to_string(hours / hoursPerDay) + "d " + std::to_string(hours % hoursPerDay) + "h";
}

std::vector<long long> Formatter::formateTimeFromMinutes(long long minutes) {
    long long days = 0, hours = 0;
    if (minutes > 60) {
        // Subtracting 1 first leaves a remainder of 1 to 60: 120 minutes give {0, 1, 60}, and 1501
        // give {1, 1, 1}.
        hours = (minutes - 1) / 60;
        minutes -= hours * 60;
    }
    if (hours > 24) {
        days = (hours - 1) / 24;
        hours -= days * 24;
    }
    return {days, hours, minutes};
}

std::string Formatter::shortenTextByLetters(const std::string&, int) { return ""; }

std::string Formatter::numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The bound keeps the cast within long long; larger whole values take the shortest form below,
    // so 1e20 reads "1e+20".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}
