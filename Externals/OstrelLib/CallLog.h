// The call log of a recording stand-in: each call it was asked to make is recorded, in order, as one line
// (what a person would have seen), and an optional sink is told each line as it is recorded. Tests read
// the lines as a list; program code never reads them to learn what happened: it listens to the event or
// callback of the class it drives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

class CallLog
{
public:
    using Sink = std::function<void(const std::string& call)>;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;
    using value_type = std::string;

    // Appends `call` and then tells the sink.
    void Record(std::string call);
    // Every call since the start or the last Clear, in order.
    const std::vector<std::string>& Calls() const { return mCalls; }
    // The calls equal to `call`.
    int32_t Count(std::string_view call) const;
    // Forgets the calls; the sink stays.
    void Clear() { mCalls.clear(); }
    // Told every call recorded from now on; an empty sink tells no one.
    void SetSink(Sink sink) { mSink = std::move(sink); }

    // Read as the list of calls.
    const_iterator begin() const { return mCalls.begin(); }
    const_iterator end() const { return mCalls.end(); }
    std::size_t size() const { return mCalls.size(); }
    bool empty() const { return mCalls.empty(); }
    const std::string& front() const { return mCalls.front(); }
    const std::string& back() const { return mCalls.back(); }
    const std::string& operator[](std::size_t i) const { return mCalls[i]; }
    bool operator==(const std::vector<std::string>& calls) const { return mCalls == calls; }

private:
    std::vector<std::string> mCalls;
    Sink mSink;
};

}  // namespace OstrelLib
