// Comma-separated text split into lines of values. A value may be quoted ("a,b"), with "" for a
// quote inside; quoted values may hold commas and line breaks. Blanks before a value and blanks and
// carriage returns after an unquoted one are dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace OstrelLib {

class LCsvReader
{
public:
    using Line = std::vector<std::string>;

    explicit LCsvReader(std::string text);
    // A reader over the file read as UTF-8 (a byte-order mark is skipped); a file that cannot be
    // read is a std::filesystem::filesystem_error.
    static LCsvReader Load(const std::string& filePath);
    static LCsvReader Parse(std::string text);

    // The values of the next line; an empty or blank line has none; none at the end of the text.
    std::optional<Line> GetLine();
    // Fills `frontValue` with the first values of the next line (empty texts for values the line
    // lacks) and returns the remaining ones; none at the end of the text, `frontValue` untouched.
    std::optional<Line> GetLine(std::span<std::string> frontValue);

    // The lines from the current position on; walking them moves the reader.
    class LineRange
    {
    public:
        class Iterator
        {
        public:
            using value_type = Line;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            explicit Iterator(LCsvReader* reader) : mReader(reader) { ++*this; }
            const Line& operator*() const { return *mLine; }
            const Line* operator->() const { return &*mLine; }
            Iterator& operator++()
            {
                mLine = mReader->GetLine();
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.mLine; }

        private:
            LCsvReader* mReader = nullptr;
            std::optional<Line> mLine;
        };

        explicit LineRange(LCsvReader* reader) : mReader(reader) {}
        Iterator begin() const { return Iterator(mReader); }
        std::default_sentinel_t end() const { return {}; }

    private:
        LCsvReader* mReader;
    };
    LineRange Lines() { return LineRange(this); }

    void Reset() { mPos = 0; }

    // The 1-based line of the text where a quoted value opened that no quote closes (it ran to the end of
    // the text); none while every quote read so far was closed.
    std::optional<std::size_t> UnterminatedQuoteLine() const;

private:
    // Reads one value into `value`; true when it ends the line.
    bool ReadValue(std::string& value);
    bool ReadLine();

    std::string mText;
    std::size_t mLength;
    std::size_t mPos = 0;
    std::vector<std::string> mBuffer;
    std::optional<std::size_t> mUnterminatedAt;  // offset of the opening quote
};

}  // namespace OstrelLib
