// Touch scripts (Data/Touches/README.md): timed steps that press, move and release the touch through the
// host's touch input on targets of the screen, press the back key, answer the open native dialog, set what
// later rewarded ads answer, type into tagged input fields, check values of the screen's dump, give the
// running tank-ace run its developer commands, press keys and click with the secondary mouse button.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ScreenRunner;

class TouchScript
{
public:
    struct Step
    {
        std::string Kind;   // tap, press, move, release, drag, hold, back, expect, dialog, ad, type, dev, key
        double At = 0;      // screen time at which the step starts
        double After = -1;  // when 0 or more: seconds after the step before has ended, in place of `At`
        std::string Target;
        std::string To;      // drag
        double Seconds = 0;  // drag, hold
        double Within = 0;   // seconds past `At` the step waits, frame by frame, for its target to resolve
        std::string Key;     // expect
        std::string Value;   // expect; dialog: "positive" or "negative"; ad: "watched" or "declined"; type:
                             // the text; dev: "SkipRound" or "Finish"; key: "Q" or "Escape"
        bool Secondary = false;  // tap: with the secondary mouse button
    };

    // Reads and checks a script; ScreenError naming the file, the step and the fault.
    static TouchScript Load(const std::string& file);
    // The same from a script's text; `file` names it in the messages.
    static TouchScript Parse(const std::string& text, const std::string& file);

    // Plays every step at its time on the runner (frames run up to each step's time); a step whose
    // target cannot be resolved is a ScreenError naming file, step and fault, a failing expect a
    // ScreenExpectFailed naming the key and both values. Stops early when the screen ends.
    void Play(ScreenRunner& runner) const;

    const std::vector<Step>& Steps() const { return mSteps; }
    // The time at which the last step starts (0 without steps).
    double Length() const { return mSteps.empty() ? 0 : mSteps.back().At; }

private:
    std::string mFile;
    std::vector<Step> mSteps;
};

}  // namespace Torka
