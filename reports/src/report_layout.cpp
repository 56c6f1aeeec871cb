/*
 * Formats license usage figures as report lines, either as paged text or as comma-delimited
 * records, and writes them to the output. A text line goes through three steps in a fixed order:
 * BeforeLine writes the page header when the page is still empty, the line itself is written, and
 * CountLine then advances the counter, adds separating empty lines and closes a full page. The
 * line counter shared by these steps must match what was written. Comma-delimited output bypasses
 * them. Detail and per-user lines can also be formatted into a string first and handed over later
 * through CountedLines, which keeps the same accounting.
 */
#include "reports/report_layout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "strings/string_table.h"

namespace qx::reports {
namespace {

const char* Text(int id) { return res::LoadText(id); }

const char* ReportName(ReportType type) {
    switch (type) {
        case ReportType::LicenseSummary: return Text(res::IDS_SUMMARY_LICENSE_USE_REPORT);
        case ReportType::Detail: return Text(res::IDS_DETAILS_LICENSE_USE_REPORT);
        case ReportType::PerLicenseByUser: return Text(res::IDS_SUMMARY_LICENSE_USE_BY);
        case ReportType::PerUser: return Text(res::IDS_SUMMARY_USER_LICENSE_USE);
        case ReportType::CostSavings: return Text(res::IDS_QUORUMIX_S_COST_SAVINGS);
    }
    // Reached for a value outside the listed types; the header then shows its label with nothing
    // after it.
    return "";
}

// Months count from 1, so callers add 1 to tm_mon. The twelve string IDs must stay consecutive
// from January: month 3 loads IDS_MONTH_JANUARY + 2.
const char* MonthName(int month) {
    if (month < 1 || month > 12) return "";
    return Text(res::IDS_MONTH_JANUARY + month - 1);
}

// The cast to unsigned char keeps bytes from 0x80 up, such as accented letters; as negative chars
// they would compare below 0x20 and end the name early.
std::string CutAtControl(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20) ++end;
    return text.substr(0, end);
}

// A line built in place: the printf conversions the detail lines use, without printf.
class Line {
public:
    // (A literal's length is known where it is written: no byte-by-byte copy.)
    void Text(std::string_view text) { Bytes(text.data(), text.size()); }
    // Input that does not fit is cut at the end of the buffer. Because n_ never exceeds the buffer
    // size, the subtraction cannot wrap around.
    void Bytes(const char* data, size_t size) {
        size = std::min(size, sizeof buffer_ - n_);
        std::memcpy(buffer_ + n_, data, size);
        n_ += size;
    }
    void Char(char c) {
        if (n_ < sizeof buffer_) buffer_[n_++] = c;
    }
    // "%<width>d" and "%0<width>d".
    void Int(long value, int width, bool zeroPad) {
        // The bounds check covers both digits at once, so the writes below need none of their own.
        // With fewer than two bytes left, the general path takes over and Char drops what does not
        // fit.
        if (width == 2 && value >= 0 && value < 100 && n_ + 2 <= sizeof buffer_) {
            // Dates and times: two digits, the most common field of a detail line.
            buffer_[n_++] =
                value < 10 ? (zeroPad ? '0' : ' ') : static_cast<char>('0' + value / 10);
            buffer_[n_++] = static_cast<char>('0' + value % 10);
            return;
        }
        char digits[24];
        int count = 0;
        // Negating in unsigned arithmetic also works for the smallest long, whose positive
        // counterpart does not fit in a long.
        unsigned long magnitude =
            value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        // Digits are collected from the last to the first and written in reverse below. The do
        // loop runs at least once, so 0 still gives one digit.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        const int length = count + (value < 0 ? 1 : 0);
        // Blanks go before the sign and zeros after it, as in printf: -5 in width 4 gives "  -5"
        // with blanks and "-005" with zeros. A number longer than the width is written in full.
        if (!zeroPad)
            for (int i = length; i < width; ++i) Char(' ');
        if (value < 0) Char('-');
        if (zeroPad)
            for (int i = length; i < width; ++i) Char('0');
        while (count) Char(digits[--count]);
    }
    // "%02X" of a byte, "%<width>lX" of a number.
    void Hex(unsigned long value, int width, bool zeroPad) {
        static const char kDigits[] = "0123456789ABCDEF";
        if (width == 2 && zeroPad && value < 256 && n_ + 2 <= sizeof buffer_) {
            buffer_[n_++] = kDigits[value >> 4];
            buffer_[n_++] = kDigits[value & 0xF];
            return;
        }
        char digits[24];
        int count = 0;
        do {
            digits[count++] = kDigits[value & 0xF];
            value >>= 4;
        } while (value);
        // A width of 0 adds no padding, which the comma-delimited form uses for the network
        // number.
        for (int i = count; i < width; ++i) Char(zeroPad ? '0' : ' ');
        while (count) Char(digits[--count]);
    }
    // The name field: cut at the first control character (and at the first period when asked),
    // padded with blanks to `width` and cut to it.
    void Field(const std::string& text, size_t width, bool ndsCut) {
        size_t end = 0;
        // Stops at `width` as well, so a long name is cut and the loop below then adds no blanks.
        // For width 13 with the period cut, "anna.sales" becomes "anna" and nine blanks.
        while (end < text.size() && end < width && static_cast<unsigned char>(text[end]) >= 0x20 &&
               !(ndsCut && text[end] == '.'))
            ++end;
        Bytes(text.data(), end);
        for (size_t i = end; i < width; ++i) Char(' ');
    }
    // The view points into this object's own buffer: it must be used before the Line goes out of
    // scope, and it does not grow with later appends.
    std::string_view View() const { return std::string_view(buffer_, n_); }

private:
    // Left uninitialized; only the first n_ bytes hold text.
    char buffer_[512];
    size_t n_ = 0;
};

}  // namespace

// Works on the decimal text, with the sign set aside so that it does not count as a digit: "-1234"
// becomes "-1,234" where the separator is a comma. Four to six digits get one separator, seven to
// nine get two.
std::string GroupThousands(const std::string& number) {
    if (number.size() < 4) return number;
    const bool negative = number[0] == '-';
    const std::string sign = negative ? "-" : "";
    std::string digits = number.substr(negative ? 1 : 0);
    // "-300" has four characters but only three digits, so it needs no separator.
    if (negative && digits.size() <= 3) return number;
    const char separator = Text(res::IDS_THOUSANDS_SEPARATOR)[0];
    const size_t d = digits.size();
    if (d >= 4 && d <= 6) {
        digits.insert(d - 3, 1, separator);
    } else if (d >= 7 && d <= 9) {
        // The right-hand separator goes in first, so the position of the left one, counted from
        // the original length, still holds: "1234567" becomes "1234,567" and then "1,234,567".
        digits.insert(d - 3, 1, separator);
        digits.insert(d - 6, 1, separator);
    }
    return sign + digits;
}

// Gives the same result as Line::Field, but as a string, for lines that are built with Printf. The
// resize both pads short names and cuts long ones.
std::string NameField(const std::string& text, size_t width, bool ndsCut) {
    std::string name = CutAtControl(text);
    if (ndsCut) {
        if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    }
    name.resize(width, ' ');
    return name;
}

// Seconds left over are dropped: 93784 gives 1 day, 2 hours and 3 minutes, and the last 4 seconds
// are lost. Division truncates toward zero, so a negative time gives parts that are negative or
// zero.
Duration SplitSeconds(long s) {
    long days = s / 86400;
    long hours = (s - days * 86400) / 3600;
    long minutes = (s - days * 86400 - hours * 3600) / 60;
    return {days, hours, minutes};
}

// The unsigned arithmetic keeps times of 2^31 seconds and more positive. The type of the argument
// picks the overload, so changing that type at a call changes how large values print.
Duration SplitSeconds(uint32_t s) {
    uint32_t days = s / 86400;
    uint32_t hours = (s - days * 86400) / 3600;
    uint32_t minutes = (s - days * 86400 - hours * 3600) / 60;
    return {static_cast<long>(days), static_cast<long>(hours), static_cast<long>(minutes)};
}

ReportLayout::ReportLayout(ReportOutput& out, const ReportParams& params, bool ndsServer)
    : out_(out), params_(params), nds_(ndsServer) {}

// Tries a stack buffer first and formats a second time on the heap only when the text is too long.
// The format must match its arguments, including the formats that come from the string table.
void ReportLayout::Printf(const char* format, ...) {
    char stack[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up `args`, so the second pass needs its own copy, which has to be
    // ended on every way out.
    va_copy(copy, args);
    int n = std::vsnprintf(stack, sizeof stack, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    // The count n leaves out the terminating zero, so a text of exactly 512 characters already
    // takes the heap path.
    if (static_cast<size_t>(n) < sizeof stack) {
        out_.Write(std::string_view(stack, static_cast<size_t>(n)));
    } else {
        // One extra byte takes the terminating zero that vsnprintf writes; the resize below
        // removes it again, so it does not reach the output.
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, copy);
        big.resize(static_cast<size_t>(n));
        out_.Write(big);
    }
    va_end(copy);
}

std::string ReportLayout::DateText(std::time_t time) const {
    std::tm local{};
    // The date is that of the local time zone, so the same time can print as a different day on a
    // machine set to another zone.
    localtime_r(&time, &local);
    char text[64];
    if (params_.dayFirst)
        std::snprintf(text, sizeof text, "%d. %s %d", local.tm_mday, MonthName(local.tm_mon + 1),
                      local.tm_year + 1900);
    else
        std::snprintf(text, sizeof text, "%s %d, %d", MonthName(local.tm_mon + 1), local.tm_mday,
                      local.tm_year + 1900);
    return text;
}

// The file server, the requesting user and the print date of a header.
void ReportLayout::WriteServerAndPrintDate() {
    Printf("%s%s\n", Text(res::IDS_FILE_SERVER_LABEL), params_.serverName.c_str());
    Printf("%s%s\n", Text(res::IDS_REQUESTED_BY_LABEL), params_.requestedBy.c_str());
    std::tm now{};
    std::time_t printDate = params_.printDate;
    localtime_r(&printDate, &now);
    if (params_.dayFirst)
        Printf("%s%d. %s %d\n\n", Text(res::IDS_PRINT_DATE_LABEL), now.tm_mday,
               MonthName(now.tm_mon + 1), now.tm_year + 1900);
    else
        Printf("%s%s %d, %d\n\n", Text(res::IDS_PRINT_DATE_LABEL), MonthName(now.tm_mon + 1),
               now.tm_mday, now.tm_year + 1900);
}

void ReportLayout::WritePageHeader() {
    // Every page of a run has the same header: made once, then copied.
    if (header_.empty()) {
        StringReportOutput text;
        // A second layout writes into a string, so MakePageHeader can use Printf as usual without
        // touching the real output. Calling WritePageHeader on it instead would recurse without
        // end.
        ReportLayout maker(text, params_, nds_);
        maker.MakePageHeader();
        header_ = text.Text();
    }
    out_.Write(header_);
}

void ReportLayout::MakePageHeader() {
    Printf("\r%s%s\n", Text(res::IDS_TYPE_OF_REPORT), ReportName(params_.type));
    if (!params_.definitionName.empty())
        Printf("%s%s\n", Text(res::IDS_DEFINITION_LABEL), params_.definitionName.c_str());
    else
        out_.Write("\n");
    WriteServerAndPrintDate();
    // Two zero times mean that the report has no date limits. If only one is zero, both are
    // printed as dates, the zero one as the start of the epoch in local time.
    if (params_.start == 0 && params_.end == 0)
        Printf("%s%s %s %s\n\n", Text(res::IDS_REPORT_DATES_LABEL), Text(res::IDS_ALL_DATES), "",
               "");
    else
        Printf("%s%s %s %s\n\n", Text(res::IDS_REPORT_DATES_LABEL), DateText(params_.start).c_str(),
               Text(res::IDS_THROUGH), DateText(params_.end).c_str());
    int heading = params_.type == ReportType::Detail        ? res::IDS_USER_TIME_TIME_OUT
                  : params_.type == ReportType::CostSavings ? res::IDS_LICENSE_NAME_OWNED_COST
                                                            : res::IDS_LICENSE_NAME_ELAPSED_TIME;
    Printf("%s\n", Text(heading));
    out_.Write(std::string(80, '-') + "\n");
}

// The page number goes up before it is printed, and the form feed ends the page. The line counter
// is left alone, so callers reset it themselves.
void ReportLayout::WriteTrailer() {
    Printf("\n\r                                    Page %3d\f", ++pageNumber_);
}

// A counter of 0 means that no line has been counted on the current page. The header therefore
// waits for a first line, and a page that has just been filled does not start an empty one after
// it.
void ReportLayout::BeforeLine() {
    if (!params_.commaDelimited && lineCounter_ == 0) WritePageHeader();
}

// Must follow each counted text line. With `grouped`, an empty line follows whenever the counter
// reaches a multiple of five; these empty lines are not counted themselves, so a page takes up
// more rows than linesPerPage.
void ReportLayout::CountLine(bool grouped) {
    if (params_.commaDelimited) return;
    ++lineCounter_;
    if (grouped && lineCounter_ % 5 == 0) out_.Write("\n");
    // Comes after the separator, so the empty line of the last group stands above the page number.
    // Resetting the counter makes the next BeforeLine write a header.
    if (lineCounter_ == params_.linesPerPage) {
        WriteTrailer();
        lineCounter_ = 0;
    }
}

void ReportLayout::LicenseTitle(const std::string& licenseName) {
    if (params_.commaDelimited) return;
    BeforeLine();
    Printf("%s [%s]\n", Text(res::IDS_LICENSE_LABEL), licenseName.c_str());
    CountLine(true);
}

// Time stamps of the detail line: "%2d/%2d/%02d at %2d:%02d%s" on the 12-hour clock with
// "am"/"pm" (month first), or "%2d/%2d/%02d at %2d:%02d" (day first); the time in is followed
// by two blanks.
static void AppendTimeStamp(Line& line, const RecordTime& t, bool timeIn, bool dayFirst) {
    line.Int(dayFirst ? t.day : t.month, 2, false);
    line.Char('/');
    line.Int(dayFirst ? t.month : t.day, 2, false);
    line.Char('/');
    line.Int(t.year % 100, 2, true);
    line.Text(" at ");
    // Hours 13 to 23 lose 12 while 12 stays, and the suffix below is taken from the unreduced
    // hour: 15:07 prints as " 3:07pm" and 12:30 as "12:30pm".
    line.Int(dayFirst ? t.hour : (t.hour >= 13 ? t.hour - 12 : t.hour), 2, false);
    line.Char(':');
    line.Int(t.minute, 2, true);
    if (!dayFirst) line.Text(t.hour >= 12 ? "pm" : "am");
    if (timeIn) line.Text("  ");
}

// "%d,%d,%d,%d,%d," of day, month, two-digit year, hour, minute.
static void AppendCommaTime(Line& line, const RecordTime& t) {
    // The order is day before month whatever dayFirst says, so readers of the comma-delimited form
    // get one layout. Width 0 leaves the numbers unpadded.
    for (long v : {long{t.day}, long{t.month}, long{t.year % 100}, long{t.hour}, long{t.minute}}) {
        line.Int(v, 0, false);
        line.Char(',');
    }
}

// The bytes of one detail line, text or comma-delimited (no page accounting).
static void FormatDetailLine(Line& line, const UsageRecord& r, const std::string& licenseName,
                             const std::string& userText, const ReportParams& params, bool nds) {
    const uint16_t code = r.Code();
    const RecordTime in = TimeIn(r), out = TimeOut(r);
    if (params.commaDelimited) {
        line.Text(licenseName);
        line.Char(',');
        // Blanks end the name here as well as control characters, unlike in the text form, where
        // Field keeps them.
        size_t end = 0;
        while (end < userText.size() && static_cast<unsigned char>(userText[end]) > 0x20) ++end;
        line.Bytes(userText.data(), end);
        line.Char(',');
        AppendCommaTime(line, in);
        if (IsCompletedUse(code)) {
            AppendCommaTime(line, out);
        } else {
            // A use that was not completed has no time out. The event number and four zeros take
            // the place of its five values, so the columns after them do not shift.
            line.Text(code == kEventRejected                                    ? "99,"
                      : code == kEventQueued                                    ? "98,"
                      : (code == kEventPurged || code == kEventPurgedWithCount) ? "97,"
                                                                                : "96,");
            line.Text("0,0,0,0,");
        }
        if (!r.HasAddress()) {
            line.Text("0,0,\n");
        } else {
            line.Hex(r.Network(), 0, false);
            line.Char(',');
            const uint8_t* node = r.Node();
            // Leading zero bytes of the node are skipped, but the last byte is always kept, so a
            // node of zeros still gives "00". The bytes 00 00 1B 00 2C 03 give "1B002C03".
            int first = 0;
            while (first < 5 && node[first] == 0) ++first;
            for (int i = first; i < 6; ++i) line.Hex(node[i], 2, true);
            line.Text(",\n");
        }
        return;
    }
    line.Field(userText, 13, nds);
    line.Text("  ");
    AppendTimeStamp(line, in, true, params.dayFirst);
    if (IsCompletedUse(code)) {
        AppendTimeStamp(line, out, false, params.dayFirst);
    } else {
        // Any code other than rejected and queued gets the purged label here, whereas the
        // comma-delimited form tells the purged codes from the rest by 97 and 96.
        int label = code == kEventRejected ? res::IDS_REJECTED_LABEL
                    : code == kEventQueued ? res::IDS_QUEUED_LABEL
                                           : res::IDS_PURGED_LABEL;
        line.Text(Text(label));
        line.Char(' ');
    }
    if (!r.HasAddress()) {
        line.Text(Text(res::IDS_ADDRESS_UNAVAILABLE));
    } else {
        line.Text(" [");
        line.Hex(r.Network(), 8, false);
        line.Text("][");
        const uint8_t* node = r.Node();
        bool leading = true;
        for (int i = 0; i < 6; ++i) {
            // Leading zero bytes become two blanks each, which keeps the closing bracket in its
            // column. A zero after the first nonzero byte is printed, and so is the last byte.
            if (leading && node[i] == 0 && i < 5) {
                line.Text("  ");
                continue;
            }
            leading = false;
            line.Hex(node[i], 2, true);
        }
        line.Text("]\n");
    }
}

void ReportLayout::DetailLine(const UsageRecord& r, const std::string& licenseName,
                              const std::string& userText) {
    Line line;
    FormatDetailLine(line, r, licenseName, userText, params_, nds_);
    if (params_.commaDelimited) {
        out_.Write(line.View());
        return;
    }
    BeforeLine();
    out_.Write(line.View());
    CountLine(true);
}

// Leaves the output and the page counter alone, so lines can be formatted ahead of time. The end
// offsets that CountedLines needs are the caller's to record, as the string's size after each
// append.
void ReportLayout::AppendDetailLine(std::string* bytes, const UsageRecord& record,
                                    const std::string& licenseName, const std::string& userText,
                                    const ReportParams& params, bool ndsServer) {
    Line line;
    FormatDetailLine(line, record, licenseName, userText, params, ndsServer);
    bytes->append(line.View());
}

// `from` is the offset of the first line and ends[i] the offset just past line i; the lines must
// lie one after another in `text`.
void ReportLayout::CountedLines(std::string_view text, uint32_t from, const uint32_t* ends,
                                size_t count, bool grouped) {
    if (count == 0) return;
    if (params_.commaDelimited) {
        out_.Write(text.substr(from, ends[count - 1] - from));
        return;
    }
    // Runs of lines up to the next separating empty line or page end, each written at once,
    // with CountLine's accounting for each line of the run.
    size_t i = 0;
    while (i < count) {
        BeforeLine();
        // Grouped runs stop at the next multiple of five. Nine lines starting at counter 3, far
        // from the page end, go out as runs of 2, 5 and 2, with an empty line after the first two.
        size_t run = grouped ? static_cast<size_t>(5 - lineCounter_ % 5) : count - i;
        // Skipping this when the counter is already at or past the page length keeps the
        // difference from turning into a huge size_t. Each limit is at least 1, so the loop always
        // advances.
        if (params_.linesPerPage > lineCounter_)
            run = std::min(run, static_cast<size_t>(params_.linesPerPage - lineCounter_));
        run = std::min(run, count - i);
        const uint32_t to = ends[i + run - 1];
        out_.Write(text.substr(from, to - from));
        from = to;
        i += run;
        // Counts all but the last line of the run; CountLine adds that one and so makes its
        // separator and page end checks at the right counter value.
        lineCounter_ += static_cast<int>(run) - 1;
        CountLine(grouped);
    }
}

// For 93784 seconds and a maximum of 4, the comma-delimited form is "*,1,2,3,4,**,". The text form
// ends with an empty line of its own but still counts as one line.
void ReportLayout::LicenseTotal(int32_t elapsed, const std::string& licenseName, int maximum) {
    Duration d = SplitSeconds(static_cast<long>(elapsed));
    if (params_.commaDelimited) {
        Printf("*%s%ld%s%ld%s%ld%s%d%s**%s\n", ",", d.days, ",", d.hours, ",", d.minutes, ",",
               maximum, ",", ",");
        return;
    }
    BeforeLine();
    Printf("%s %ld %s %2ld:%02ld, %s %s [%d]\n\n", Text(res::IDS_IN_USE_TIME), d.days,
           Text(res::IDS_DAYS), d.hours, d.minutes, Text(res::IDS_MAXIMUM_USE_FOR_LICENSE),
           licenseName.c_str(), maximum);
    CountLine(true);
}

// The figures of the summary lines: comma-delimited "days,hours,minutes,executions,queued,
// purged,rejected," (and "maximum,"), or the text columns
// "%4ld %s %2ld:%02ld    %4ld     %4ld     %4ld       %4ld".
static void AppendFigures(Line& line, const Totals& t, bool comma, bool withMaximum) {
    const Duration d = SplitSeconds(t.elapsed);
    // The counts are read as signed 32-bit numbers, so 0xFFFFFFFF prints as -1.
    auto n = [](uint32_t v) { return static_cast<long>(static_cast<int32_t>(v)); };
    if (comma) {
        for (long v : {d.days, d.hours, d.minutes, n(t.executions), n(t.queued), n(t.purged),
                       n(t.rejected)}) {
            line.Int(v, 0, false);
            line.Char(',');
        }
        if (withMaximum) {
            line.Int(n(t.maximum), 0, false);
            line.Char(',');
        }
        return;
    }
    line.Int(d.days, 4, false);
    line.Char(' ');
    line.Text(Text(res::IDS_DAYS_707));
    line.Char(' ');
    line.Int(d.hours, 2, false);
    line.Char(':');
    line.Int(d.minutes, 2, true);
    line.Text("    ");
    line.Int(n(t.executions), 4, false);
    line.Text("     ");
    line.Int(n(t.queued), 4, false);
    line.Text("     ");
    line.Int(n(t.purged), 4, false);
    line.Text("       ");
    line.Int(n(t.rejected), 4, false);
    if (withMaximum) {
        line.Text("  ");
        line.Int(n(t.maximum), 4, false);
    }
}

void ReportLayout::LicenseSummaryLine(const LicenseItem& item) {
    Line line;
    if (params_.commaDelimited) {
        line.Text(item.name);
        line.Char(',');
        AppendFigures(line, item.totals, true, true);
        line.Char('\n');
        out_.Write(line.View());
        return;
    }
    BeforeLine();
    line.Field(item.name, 20, false);
    AppendFigures(line, item.totals, false, true);
    line.Char('\n');
    out_.Write(line.View());
    CountLine(true);
}

// The bytes of a per-user line (no page accounting).
static void FormatPerUserLine(Line& line, const std::string& blockName, const std::string& itemName,
                              const Totals& t, const ReportParams& params, bool nds) {
    if (params.commaDelimited) {
        line.Text(blockName);
        line.Char(',');
        line.Text(itemName);
        line.Char(',');
        AppendFigures(line, t, true, false);
        line.Char('\n');
        return;
    }
    // Two blanks and 18 characters of name fill the same 20 columns as the name in
    // LicenseSummaryLine, so the figures start at the same place. The block name appears only in
    // the comma-delimited form.
    line.Text("  ");
    line.Field(itemName, 18, nds);
    AppendFigures(line, t, false, false);
    line.Text("   (1)\n");
}

void ReportLayout::PerUserLine(const std::string& blockName, const std::string& itemName,
                               const Totals& t) {
    Line line;
    FormatPerUserLine(line, blockName, itemName, t, params_, nds_);
    if (params_.commaDelimited) {
        out_.Write(line.View());
        return;
    }
    BeforeLine();
    out_.Write(line.View());
    // Per-user lines are not grouped, so no empty lines are put between them, but they still count
    // toward the page.
    CountLine(false);
}

void ReportLayout::AppendPerUserLine(std::string* bytes, const std::string& blockName,
                                     const std::string& itemName, const Totals& totals,
                                     const ReportParams& params, bool ndsServer) {
    Line line;
    FormatPerUserLine(line, blockName, itemName, totals, params, ndsServer);
    bytes->append(line.View());
}

// Writes nothing in the comma-delimited form, where each per-user line carries its block name
// itself.
void ReportLayout::BlockTitle(const std::string& name) {
    if (params_.commaDelimited) return;
    BeforeLine();
    Printf("%s\n", name.c_str());
    CountLine(false);
}

void ReportLayout::NothingFound(int stringId) {
    if (params_.commaDelimited) return;
    BeforeLine();
    Printf("%s\n", Text(stringId));
    CountLine(false);
}

void ReportLayout::EndOfBlock() {
    if (params_.commaDelimited) out_.Write("*,\n");
}

// Returns the savings in both forms, so a caller can add them up for TotalSavings. With 10 owned,
// a cost of 250 and a maximum of 7, the total is 2500, 3 are unused and the savings are 750. A
// maximum above the number owned makes both unused and savings negative.
long ReportLayout::CostLine(const std::string& licenseName, long owned, long cost, long maximum) {
    const long total = static_cast<long>(static_cast<int32_t>(owned * cost));
    const long unused = owned - maximum;
    const long savings = static_cast<long>(static_cast<int32_t>(unused * cost));
    if (params_.commaDelimited) {
        Printf("%s%s%d%s%d%s%ld%s%ld%s%ld%s%ld%s\n", licenseName.c_str(), ",",
               static_cast<int>(owned), ",", static_cast<int>(cost), ",", total, ",", maximum, ",",
               unused, ",", savings, ",");
        return savings;
    }
    BeforeLine();
    std::string savingsText = cost == 0 ? std::string(Text(res::IDS_ZERO_SAVINGS))
                                        : GroupThousands(std::to_string(savings));
    // The format comes from the string table, so its conversions must match these arguments in
    // type and order: text, int, two texts, two longs, text.
    Printf(Text(res::IDS_TEXT), NameField(licenseName, 20, false).c_str(), static_cast<int>(owned),
           GroupThousands(std::to_string(cost)).c_str(),
           GroupThousands(std::to_string(total)).c_str(), maximum, unused, savingsText.c_str());
    CountLine(true);
    return savings;
}

void ReportLayout::CostLineWithoutOptions(const std::string& licenseName) {
    if (params_.commaDelimited) return;
    BeforeLine();
    Printf(Text(res::IDS_INFORMATION_NOT_PROVIDED_LICENSE),
           NameField(licenseName, 20, false).c_str());
    CountLine(true);
}

void ReportLayout::TotalSavings(long totalSavings) {
    if (params_.commaDelimited) {
        // No newline is written here. When WriteEndOfReport comes next, its "***" completes the
        // same line: "**,750,***".
        Printf("**%s%ld%s", ",", totalSavings, ",");
        return;
    }
    BeforeLine();
    Printf(Text(res::IDS_TOTAL_SAVINGS_QUORUMIX),
           GroupThousands(std::to_string(totalSavings)).c_str());
}

void ReportLayout::WriteEndOfReport() {
    if (params_.commaDelimited) {
        out_.Write("***\n");
        return;
    }
    // The last page was already closed by CountLine, or no line was counted, so there is nothing
    // to fill up.
    if (lineCounter_ <= 0) return;
    // Each missing line becomes a newline, with one more wherever the counter is a multiple of
    // five to make room for the separators. With 50 lines per page, a counter of 44 gives seven
    // newlines before the trailer.
    while (lineCounter_ < params_.linesPerPage) {
        if (lineCounter_ % 5 == 0) out_.Write("\n");
        out_.Write("\n");
        ++lineCounter_;
    }
    WriteTrailer();
    lineCounter_ = 0;
}

// Written in both forms, without regard to the line counter, so it can follow a partly filled
// page; the form feed ends that page.
void ReportLayout::WriteAborted() {
    Printf("\n\n!!%s!!\n\f", Text(res::IDS_REPORT_PREMATURELY_ABORTED));
}

// Written directly, outside the cached page header and the line counter, so a later BeforeLine on
// an empty page still writes its own header.
void ReportLayout::WriteGlobalHeader() {
    if (params_.commaDelimited) return;
    Printf("\r%s%s\n", Text(res::IDS_TYPE_OF_REPORT), Text(res::IDS_GLOBAL_LICENSE_SUMMARY));
    out_.Write("\n");
    WriteServerAndPrintDate();
    Printf("%s\n", Text(res::IDS_LICENSE_NAME_ELAPSED_TIME_574));
    out_.Write(std::string(80, '-') + "\n");
}

}  // namespace qx::reports
