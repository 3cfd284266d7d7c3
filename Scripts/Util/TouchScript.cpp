/*
 * Turns a JSON touch script into a checked list of steps and plays that list on a ScreenRunner.
 * Parse checks each step in order against a rule table and the demands of its kind, and throws at
 * the first fault, so a script is either accepted whole or not at all. Play relies on those
 * checks: it dereferences parsed keys and dialog answers without testing them again. It advances
 * the runner to each step's start, then carries the step out through the host's touch, mouse, key
 * or dialog calls, or through the runner itself. Both halves report faults with the file name and
 * the zero-based step index.
 */
#include "Scripts/Util/TouchScript.h"

#include "Host/DataFolder.h"
#include "Host/Input.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/TouchInput.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/AdScript.h"
#include "Scripts/Util/ScreenRunner.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace Torka {

namespace {

// What Parse asks of "target" for one kind of step: whether it must be given, and whether it may
// be given at all.
struct StepRule
{
    const char* Kind;
    bool NeedsTarget;
    bool TakesTarget;
};

// Release is the one kind that takes a target without needing it. A new kind needs a row here, its
// name in Parse's "unknown step" message and a branch in Play; with a row but no branch it would
// parse and then do nothing, because Play's chain has no final else.
constexpr StepRule kRules[] = {
    {"tap", true, true},      {"press", true, true}, {"move", true, true},   {"release", false, true},
    {"drag", true, true},     {"hold", true, true},  {"back", false, false}, {"expect", false, false},
    {"dialog", false, false}, {"ad", false, false},  {"type", true, true},   {"dev", false, false},
    {"key", false, false},
};

// Compares by content and case, so "Tap" finds no row. The null result is how Parse recognises an
// unknown kind.
const StepRule* RuleOf(std::string_view kind)
{
    for (const StepRule& rule : kRules)
        if (kind == rule.Kind)
            return &rule;
    return nullptr;
}

// The members of one step, each checked for its type; faults name the file and the step.
class StepReader
{
public:
    // Keeps references to the file name and the step object, so both must outlive the reader.
    // Parse makes one reader per step, inside the loop, while the parsed JSON root is still alive.
    StepReader(const std::string& file, std::size_t index, const boost::json::object& step)
        : mFile(file), mIndex(index), mStep(step)
    {
    }

    // Being noreturn, it lets callers go on to use a value right after the check without an else.
    // An empty kind leaves out the parentheses, which serves faults found before the kind is
    // known.
    [[noreturn]] void Fail(const std::string& kind, const std::string& fault) const
    {
        throw ScreenError(
            fmt::format("{}: step {}{}: {}", mFile, mIndex, kind.empty() ? "" : " (" + kind + ")", fault));
    }
    // An empty optional means only that the member is absent; a member of the wrong type throws.
    // An empty string counts as given, so callers that need text must test for it themselves.
    std::optional<std::string> String(const char* name, const std::string& kind) const
    {
        const boost::json::value* v = mStep.if_contains(name);
        if (v == nullptr)
            return std::nullopt;
        if (!v->is_string())
            Fail(kind, fmt::format("\"{}\" must be a string", name));
        return std::string(v->get_string());
    }
    std::optional<double> Number(const char* name, const std::string& kind) const
    {
        const boost::json::value* v = mStep.if_contains(name);
        if (v == nullptr)
            return std::nullopt;
        if (!v->is_number())
            Fail(kind, fmt::format("\"{}\" must be a number", name));
        // is_number accepts signed, unsigned and floating JSON numbers alike, and this brings them
        // to one type, so 1 and 1.0 read the same.
        const double d = v->to_number<double>();
        // Zero passes; negative and non-finite values do not. This holds for all the numeric
        // members of a step, as they are all read through here.
        if (!std::isfinite(d) || d < 0)
            Fail(kind, fmt::format("\"{}\" must be 0 or more", name));
        return d;
    }

private:
    const std::string& mFile;
    std::size_t mIndex;
    const boost::json::object& mStep;
};

// The keys a key step presses.
std::optional<Host::KeyCode> KeyOf(std::string_view name)
{
    // Names are matched exactly, so "q" is refused. Parse uses this to check a key step and Play
    // to look up the key, so both accept the same names; Parse's error text lists them separately.
    if (name == "Q")
        return Host::KeyCode::Q;
    if (name == "Escape")
        return Host::KeyCode::Escape;
    return std::nullopt;
}

// The text that an expect compares: a string as it stands, anything else as its JSON text.
std::string ExpectText(const boost::json::value& value)
{
    // Leaving the quotes off strings makes an expected "3" equal to a dumped number 3, and "true"
    // equal to a dumped true.
    return value.is_string() ? std::string(value.get_string()) : boost::json::serialize(value);
}

}  // namespace

TouchScript TouchScript::Load(const std::string& file)
{
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    if (!text)
        throw ScreenError(file + ": the touch script cannot be read");
    return Parse(*text, file);
}

TouchScript TouchScript::Parse(const std::string& text, const std::string& file)
{
    // With an error code passed in, malformed JSON is reported through ec and not thrown, so it
    // can be turned into a ScreenError that names the file.
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(text, ec);
    if (ec)
        throw ScreenError(file + ": not JSON: " + ec.message());
    const boost::json::object* object = root.if_object();
    const boost::json::value* steps = object != nullptr ? object->if_contains("steps") : nullptr;
    if (steps == nullptr || !steps->is_array())
        throw ScreenError(file + ": a touch script is an object with an array \"steps\"");
    TouchScript script;
    script.mFile = file;
    // The "at" of the step before, which is both the default for the next step and its lower
    // limit.
    double last = 0;
    // One list for all kinds: it catches misspelled members, while the checks further down deal
    // with members that do not suit a kind.
    static const std::set<std::string> known = {"step", "at",    "after",  "target", "to",     "seconds",
                                                "key",  "value", "dialog", "text",   "within", "button"};
    for (std::size_t i = 0; i < steps->get_array().size(); ++i) {
        const boost::json::object* fields = steps->get_array()[i].if_object();
        if (fields == nullptr)
            throw ScreenError(fmt::format("{}: step {}: a step is an object", file, i));
        // The step's kind is not known yet, so the first reads pass an empty one.
        const StepReader read(file, i, *fields);
        Step step;
        step.Kind = read.String("step", "").value_or("");
        // {"dialog": "positive"} is a step of its own kind without "step".
        if (step.Kind.empty() && fields->contains("dialog"))
            step.Kind = "dialog";
        if (step.Kind.empty())
            read.Fail("", "no \"step\" given");
        const StepRule* rule = RuleOf(step.Kind);
        if (rule == nullptr)
            read.Fail(step.Kind, "unknown step (tap, press, move, release, drag, hold, back, expect, dialog, "
                                 "ad, type, dev, key)");
        for (const auto& member : *fields)
            if (!known.contains(std::string(member.key())))
                read.Fail(step.Kind, fmt::format("unknown member \"{}\"", std::string(member.key())));
        // Without "at" a step shares the time of the one before: after a step at 1.5, a step with
        // neither "at" nor "after" also gets 1.5.
        step.At = read.Number("at", step.Kind).value_or(last);
        if (const std::optional<double> after = read.Number("after", step.Kind)) {
            if (fields->contains("at"))
                read.Fail(step.Kind, "takes \"at\" or \"after\", not both");
            if (*after < 0)
                read.Fail(step.Kind, "\"after\" is a number of seconds, 0 or more");
            // At keeps the inherited time here, since the real start is known only while playing.
            // The order check for the next "at" therefore compares with the last written "at" and
            // does not count the "after" seconds.
            step.After = *after;
        }
        // Equal times are allowed and run in script order. With last at 2, an "at" of 2 passes and
        // 1.9 fails.
        if (step.At < last)
            read.Fail(step.Kind,
                      fmt::format("\"at\" {} is earlier than the step before ({})", step.At, last));
        last = step.At;
        step.Target = read.String("target", step.Kind).value_or("");
        if (rule->NeedsTarget && step.Target.empty())
            read.Fail(step.Kind, "no \"target\" given");
        if (!rule->TakesTarget && !step.Target.empty())
            read.Fail(step.Kind, "takes no \"target\"");
        step.To = read.String("to", step.Kind).value_or("");
        if (step.Kind == "drag" && step.To.empty())
            read.Fail(step.Kind, "no \"to\" given");
        // The default depends on the kind: 0.2 seconds for a drag, 1 second otherwise. Play turns
        // it into a number of frames.
        step.Seconds = read.Number("seconds", step.Kind).value_or(step.Kind == "drag" ? 0.2 : 1.0);
        step.Within = read.Number("within", step.Kind).value_or(0);
        if (step.Within < 0)
            read.Fail(step.Kind, "\"within\" is a number of seconds, 0 or more");
        if (step.Within > 0 && step.Target.empty())
            read.Fail(step.Kind, "\"within\" waits for a \"target\", and none is given");
        if (step.Kind == "dialog") {
            step.Value = read.String("dialog", step.Kind).value_or("");
            if (!Host::AndroidBridge::ParseDialogAnswer(step.Value))
                read.Fail(step.Kind, "\"dialog\" is \"positive\", \"negative\", \"neutral\" or \"cancel\"");
        } else if (fields->contains("dialog")) {
            // Only reached for other kinds, so a tap that also carries "dialog" is an error and
            // the member is not silently dropped.
            read.Fail(step.Kind, "takes no \"dialog\"");
        }
        if (step.Kind == "ad") {
            step.Value = read.String("value", step.Kind).value_or("");
            if (step.Value != "watched" && step.Value != "declined")
                read.Fail(step.Kind, "\"value\" is \"watched\" or \"declined\"");
        }
        if (step.Kind == "dev") {
            step.Value = read.String("value", step.Kind).value_or("");
            if (step.Value != "SkipRound" && step.Value != "Finish")
                read.Fail(step.Kind, "\"value\" is \"SkipRound\" or \"Finish\"");
        }
        // Read for every kind, so that a "button" on anything but a tap is refused. Without it,
        // Secondary stays false and the tap is a touch.
        if (const std::optional<std::string> button = read.String("button", step.Kind)) {
            if (step.Kind != "tap")
                read.Fail(step.Kind, "takes no \"button\" (a tap does)");
            if (*button != "primary" && *button != "secondary")
                read.Fail(step.Kind, "\"button\" is \"primary\" or \"secondary\"");
            step.Secondary = *button == "secondary";
        }
        if (step.Kind == "key") {
            step.Value = read.String("value", step.Kind).value_or("");
            if (!KeyOf(step.Value))
                read.Fail(step.Kind, "\"value\" is \"Q\" or \"Escape\"");
        }
        if (step.Kind == "type") {
            if (!step.Target.starts_with("tag:") && !step.Target.starts_with("path:"))
                read.Fail(step.Kind, "\"target\" is \"tag:NAME\" or \"path:A/B\"");
            // The optional is tested, not the string, so "text": "" is accepted as typing nothing
            // while a missing "text" fails.
            const std::optional<std::string> typed = read.String("text", step.Kind);
            if (!typed)
                read.Fail(step.Kind, "no \"text\" given");
            step.Value = *typed;
        } else if (fields->contains("text")) {
            read.Fail(step.Kind, "takes no \"text\"");
        }
        if (step.Kind == "expect") {
            step.Key = read.String("key", step.Kind).value_or("");
            if (step.Key.empty())
                read.Fail(step.Kind, "no \"key\" given");
            // Taken as a raw JSON value, not through String, because an expected value may be of
            // any type, null included; only a missing member is a fault.
            const boost::json::value* expected = fields->if_contains("value");
            if (expected == nullptr)
                read.Fail(step.Kind, "no \"value\" given");
            step.Value = ExpectText(*expected);
        }
        script.mSteps.push_back(std::move(step));
    }
    return script;
}

void TouchScript::Play(ScreenRunner& runner) const
{
    for (std::size_t i = 0; i < mSteps.size(); ++i) {
        const Step& step = mSteps[i];
        // After is -1 unless the script gave it, so 0 or more selects the relative time. With the
        // runner at 4.0 and After 0.5, the step starts at 4.5.
        runner.RunUntil(step.After >= 0 ? runner.Time() + step.After : step.At);
        // Taken once the runner has reached the step, so the waiting time counts from the actual
        // start, also for an "after" step.
        const double start = runner.Time();
        // Ending the screen is not a fault: the remaining steps, expects among them, are skipped
        // without an error. Without a screen, playing goes on.
        if (runner.Screen() != nullptr && runner.Screen()->Ended())
            return;
        // A target that does not resolve yet is waited for, frame by frame, up to `Within` seconds past
        // the step's time.
        const auto resolve = [&](const std::string& target) {
            for (;;) {
                try {
                    return runner.Resolve(target);
                } catch (const ScreenError& e) {
                    const bool ended = runner.Screen() != nullptr && runner.Screen()->Ended();
                    // With Within at 0 the first failure throws at once, as the time already
                    // equals the limit. With start 2.0 and Within 0.5, frames run until the time
                    // reaches 2.5. An ended screen stops the wait early.
                    if (ended || runner.Time() >= start + step.Within)
                        throw ScreenError(fmt::format(
                            "{}: step {} ({}): {}{}", mFile, i, step.Kind, e.what(),
                            step.Within > 0 ? fmt::format(" (waited {} s)", step.Within) : std::string()));
                    runner.Frame();
                }
            }
        };
        // The frames of a step that lasts: as many as its seconds hold, at least one.
        const int64_t frames = std::max<int64_t>(1, std::llround(step.Seconds * runner.Fps()));
        // Must come before the plain tap branch, which would otherwise take this step too. It
        // clicks through the mouse input, not the touch input.
        if (step.Kind == "tap" && step.Secondary) {
            const Host::Vector3 p = resolve(step.Target);
            Host::Input::ClickMouseButton(Host::Input::SecondaryButton, p.x, p.y);
        } else if (step.Kind == "tap") {
            const Host::Vector3 p = resolve(step.Target);
            // Press and release follow each other with no frame between them.
            Host::TouchInput::Press(p.x, p.y);
            Host::TouchInput::Release(p.x, p.y);
        } else if (step.Kind == "key") {
            Host::Input::PressKey(*KeyOf(step.Value));
        } else if (step.Kind == "press") {
            const Host::Vector3 p = resolve(step.Target);
            // The touch stays down after this step, so that later move and release steps can
            // continue it.
            Host::TouchInput::Press(p.x, p.y);
        } else if (step.Kind == "move") {
            const Host::Vector3 p = resolve(step.Target);
            Host::TouchInput::Move(p.x, p.y);
        } else if (step.Kind == "release") {
            // Without a target the touch is lifted where it is now, so a script need not repeat
            // the last position.
            const Host::Vector3 p =
                step.Target.empty() ? Host::TouchInput::CurrentTouch().pos : resolve(step.Target);
            Host::TouchInput::Release(p.x, p.y);
        } else if (step.Kind == "drag") {
            const Host::Vector3 from = resolve(step.Target);
            // Both ends are resolved before the press, so any frames spent waiting run with the
            // touch still up. The two waits share one start time, and so one Within limit.
            const Host::Vector3 to = resolve(step.To);
            Host::TouchInput::Press(from.x, from.y);
            for (int64_t k = 1; k <= frames; ++k) {
                runner.Frame();
                // Counting from 1 makes the last t exactly 1, so the final move lands on the end
                // point. At 60 frames per second, 0.2 seconds give 12 frames; at k = 3, t is 0.25,
                // and a drag from x 100 to 200 is at 125.
                const float t = static_cast<float>(k) / static_cast<float>(frames);
                Host::TouchInput::Move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            Host::TouchInput::Release(to.x, to.y);
        } else if (step.Kind == "hold") {
            const Host::Vector3 p = resolve(step.Target);
            Host::TouchInput::Press(p.x, p.y);
            // The point was resolved once, so the touch does not follow a target that moves during
            // these frames.
            for (int64_t k = 0; k < frames; ++k)
                runner.Frame();
            Host::TouchInput::Release(p.x, p.y);
        } else if (step.Kind == "back") {
            Host::TouchInput::PressBack();
        } else if (step.Kind == "dialog") {
            const Host::AndroidBridge::DialogAnswer answer =
                *Host::AndroidBridge::ParseDialogAnswer(step.Value);
            // A dialog being built on the UI thread is answered once it shows.
            Host::AndroidBridge::WaitForUiThread();
            // The result is kept and checked only after the second wait, so that wait takes place
            // whether or not a dialog was answered.
            const bool answered = Host::AndroidBridge::AnswerDialog(answer);
            Host::AndroidBridge::WaitForUiThread();
            if (!answered)
                throw ScreenError(fmt::format(
                    "{}: step {} (dialog): no native dialog is open to answer \"{}\"", mFile, i, step.Value));
        } else if (step.Kind == "ad") {
            // The next ad of every zone is watched, or skipped.
            if (!AdScript::CanShowAds())
                throw ScreenError(fmt::format(
                    "{}: step {} (ad): no ad can be shown: the settings give no VideoAdsGameId", mFile, i));
            // This only sets the answer, true for "watched" and false for "declined"; it shows no
            // ad itself.
            AdScript::NextOfEveryZone(step.Value == "watched");
        } else if (step.Kind == "dev") {
            // The developer panel's commands of the running tank-ace run.
            ClientDozadiRid* host = GetClientDozadiRid();
            // A missing host and a host without a manager end in the same error below.
            DozadiRidManager* manager = host != nullptr ? host->Manager() : nullptr;
            if (manager == nullptr)
                throw ScreenError(fmt::format("{}: step {} (dev): no tank-ace run is running for \"{}\"",
                                              mFile, i, step.Value));
            // Parse admits only two values, so the else branch stands for "Finish".
            if (step.Value == "SkipRound")
                manager->SkipRound();
            else
                manager->Finish();
        } else if (step.Kind == "type") {
            try {
                // Only the "tag:" prefix is cut off, four characters: "tag:NameBox" is passed as
                // "NameBox", while "path:A/B" is passed whole.
                runner.Type(step.Target.starts_with("tag:") ? step.Target.substr(4) : step.Target,
                            step.Value);
            } catch (const ScreenError& e) {
                throw ScreenError(fmt::format("{}: step {} (type): {}", mFile, i, e.what()));
            }
        } else if (step.Kind == "expect") {
            // The dump is made anew for each expect, so it shows the screen as the steps so far
            // have left it.
            const std::optional<boost::json::value> found = ScreenRunner::DumpValue(runner.Dump(), step.Key);
            // A key that is not found compares as "(none)", so a script can expect that text to
            // check that a key is absent.
            const std::string actual = found ? ExpectText(*found) : "(none)";
            if (actual != step.Value)
                throw ScreenExpectFailed(fmt::format("{}: step {} (expect): {} is {}, expected {}", mFile, i,
                                                     step.Key, actual, step.Value));
        }
    }
}

}  // namespace Torka
