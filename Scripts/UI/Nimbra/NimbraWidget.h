// The base of every bound widget: a component placed next to a UI element in a screen template. It
// parses its expression texts once, when it is first linked to a datayard, and on every refresh
// evaluates them and applies the results. The event handler widget runs its action when its node
// broadcasts an event of its name.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"

#include "Externals/OstrelLib/LReflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Nimbra {

class NimbraContext;
class NimbraDatayard;

// The slash path of an object from its scene root ("Screen/Panel/Label"), for messages.
std::string ObjectPath(const Host::SceneObject& object);

class NimbraWidget : public Host::Component
{
public:
    ~NimbraWidget() override;

    NimbraContext* Context() const { return mContext.get(); }
    NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool Initialized() const { return mInitialized; }

    // Binds the widget to a node (linking calls it): the first time only, marks it initialised and
    // runs Init, whose parse error propagates (the widget is then left unbound). A widget moved to
    // another node later keeps its parsed expressions and leaves the first node's set.
    void SetDatayard(NimbraDatayard& datayard);
    // Forgets the node (a widget whose Init failed).
    void Unbind();
    // Starts an evaluation with the node's data and this widget.
    void StartEvaluate();
    // Evaluates the expressions and applies the results; nothing in the base.
    virtual void Refresh() {}

protected:
    NimbraWidget() = default;
    // A copy (a template's instance) is a widget of its own, not yet linked.
    NimbraWidget(const NimbraWidget& other) : Host::Component(other) {}

    // Parses the expression fields; nothing in the base.
    virtual void Init() {}
    // The expression of one field; a parse error names the field.
    static NimbraExpr ParseField(std::string_view field, const std::string& text);
    // Evaluates a parsed expression in this widget's context (none without one).
    NimbraValue Evaluate(const NimbraExpr& expr) const;

private:
    std::shared_ptr<NimbraContext> mContext;
    Host::Ref<NimbraDatayard> mDatayard;
    bool mInitialized = false;
};

class NimbraEventHandler : public Host::Cloneable<NimbraEventHandler, NimbraWidget>
{
public:
    std::string EventName;
    std::string ActionExpr;
    OSTREL_RECORD(NimbraEventHandler, (EventName)(ActionExpr))

    // Starts an evaluation, adds the arguments as the local names Arg0, Arg1, ... and evaluates the
    // action, dropping its result. Nothing without an action.
    void Handle(const std::vector<NimbraValue>& args);

protected:
    void Init() override;

private:
    NimbraExpr mActionExpr;
};

}  // namespace Nimbra
