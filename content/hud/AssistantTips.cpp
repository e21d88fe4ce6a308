/*
 * Writes the advisor's texts into the public fields of a HUDAssistant, together with the HUD and
 * helping-hand changes that go with them. Small builders make the steps: Say sets the text, Point
 * adds a hand mode, OnBar adds a HUD mode on top of that, and Intro turns several lines into
 * overlay steps. AssistantTips::Fill runs five fill functions, each writing its own group of
 * fields, so their order does not matter. Nothing is shown from here; the code just stores data
 * for the assistant to use.
 */
#include "content/hud/AssistantTips.h"

#include "hud/HUDAssistant.h"

#include <initializer_list>
#include <string>

namespace {

using TipStep = HUDAssistant::TipStep;
using TipList = HUDAssistant::TipList;

// HUD modes that show one resource bar alone.
constexpr int kHudPowerBarOnly = 10;
constexpr int kHudFoodBarOnly = 11;
constexpr int kHudRoadsBarOnly = 12;
// Helping-hand modes.
constexpr int kHandPowerBar = 100;
constexpr int kHandFoodBar = 102;
constexpr int kHandRoadsBar = 104;
constexpr int kHandFirstPowerPlant = 7;
constexpr int kHandFirstFoodWorkplace = 8;
constexpr int kHandFirstRoadWorks = 9;
constexpr int kHandRoadButton = 11;

// Sets the message alone and leaves the other fields at the defaults of TipStep. Point, OnBar and
// Intro all start from this step, so a new default belongs here.
TipStep Say(std::string text) {
    TipStep step;
    step.m_message = std::move(text);
    return step;
}

TipStep Point(std::string text, int handMode) {
    TipStep step = Say(std::move(text));
    // The flag goes with the mode because 0 is also passed as a mode, in the collected-resource
    // tip. A mode of 0 alone could not be told from a step that sets no hand.
    step.m_changeHand = true;
    step.m_handMode = handMode;
    return step;
}

// Both modes are ints, so swapping them would still compile: the HUD mode comes first, then the
// hand mode. The low-power tip passes 10 and 100, which gives m_hudMode 10 and m_handMode 100.
TipStep OnBar(std::string text, int hudMode, int handMode) {
    TipStep step = Point(std::move(text), handMode);
    step.m_changeHUD = true;
    step.m_hudMode = hudMode;
    return step;
}

// Intro steps talk over the camera's flight, framed by the cinema bars.
TipList Intro(std::initializer_list<const char*> lines) {
    // One step per line, in the order given: two lines give two steps, both with the overlay flag
    // set. An empty list would give an empty sequence.
    TipList steps;
    for (const char* line : lines) {
        TipStep step = Say(line);
        step.m_screenOverlay = true;
        steps.push_back(std::move(step));
    }
    return steps;
}

void FillIntro(HUDAssistant& a) {
    // Each sequence is assigned as a whole, so filling the same assistant again replaces the lines
    // instead of appending to them.
    a.m_gameIntroTip0 = Intro({"Hello, Mayor! I'm your city advisor. Tap me whenever you're ready to go on.",
                               "This quiet valley is waiting for a town, and you're the one to build it!"});
    a.m_gameIntroTip1 =
        Intro({"Towns grow when people move in. They need homes, jobs and places to have fun.",
               "Workplaces make power, food and road parts. Keep those bars topped up!"});
    a.m_gameIntroTip2 = Intro({"Happy citizens pay taxes, and coins let you build even more.",
                               "That's all for now. Let's build your town!"});
}

void FillTutorial(HUDAssistant& a) {
    // The position in this list is the tip's index, counted from 0 to 7. Inserting, removing or
    // moving a line shifts the ones after it, so any index that refers to them has to change too.
    a.m_tutorialTips = {
        Say("Welcome to your new town! Let's start with a Cottage, a home for your first citizens."),
        Say("Tap the shop to see your building cards."),
        Say("Lovely! Word is spreading, and your first citizen is at the town gate. Look over there!"),
        Say("Every house needs power. Let's build a Coal Plant next."),
        Say("Workplaces can be supercharged to work extra hard for a while. Tap your Coal Plant and give it "
            "a try!"),
        Say("A delivery truck full of new building cards is yours. Order it, then tap it when it parks to "
            "unload them."),
        Say("Roads connect your buildings, and citizens only reach places joined to them. Tap the road "
            "button to lay one."),
        Say("Well done, your town is up and running! From now on your tasks show you what to do next."),
    };
    // Index 2 is the third line, the one about the first citizen at the town gate. Keep it in step
    // with the list above.
    a.m_tutorialTipIndexMoreCitizens = 2;
}

void FillEventHints(HUDAssistant& a) {
    a.m_collectedResourceTip = {
        Point("Nice! What you collect goes into this bar.", 0),
        Say("Buildings use power, food and road parts as they work, so keep collecting!"),
    };
    // The first step explains the need, and the hand mode comes with the second, whose text says
    // what to build. The food and roads explanations below follow the same pattern.
    a.m_explanationPowerTip = {
        Say("Your houses need power to keep their lights on!"),
        Point("Build a power plant, like a coal plant, from the Workplaces in the shop.",
              kHandFirstPowerPlant),
    };
    a.m_explanationFoodTip = {
        Say("Your citizens get hungry! A food workplace keeps them fed."),
        Point("Build one from the Workplaces in the shop, and collect its food often.",
              kHandFirstFoodWorkplace),
    };
    a.m_explanationRoadsTip = {
        Say("Great road! Citizens drive on roads to get to work, home and fun."),
        Point("Roads wear out over time. A gravel pit digs up the parts to fix them.", kHandFirstRoadWorks),
    };
    a.m_tasksSystemTip = {
        Say("These are your tasks. Finish them to earn rewards and grow your town!"),
    };
    a.m_tasksSystemReminderTip = {
        Say("Psst! Tap the Tasks button to see what to do next. Tasks give great rewards."),
    };
    // The first step switches the HUD and the hand to the bar in question. The second is a plain
    // Say, so it asks for no further change and just gives the advice. The food and roads warnings
    // work alike, each with its own pair of modes.
    a.m_lowPowerTip = {
        OnBar("Uh oh, power is running low!", kHudPowerBarOnly, kHandPowerBar),
        Say("Collect power from your power plants, or build another one."),
    };
    a.m_lowFoodTip = {
        OnBar("Uh oh, food is running low!", kHudFoodBarOnly, kHandFoodBar),
        Say("Collect food from your food workplaces, or build another one."),
    };
    a.m_lowRoadsTip = {
        OnBar("Uh oh, road parts are running low!", kHudRoadsBarOnly, kHandRoadsBar),
        Say("Without parts your roads start to crack. Collect from your gravel pits, or build another one."),
    };
}

void FillCheckHints(HUDAssistant& a) {
    // The hints in this function are assigned as single steps, not as sequences, so each has to
    // make its point in one message.
    a.m_playerNeedsHouse = Say("More people want to live here! Build another house so everyone has a home.");
    a.m_playerNeedsWork =
        Say("Your citizens need jobs! Build a workplace so everyone has somewhere to work.");
    a.m_playerNeedsPlay = Say("Your citizens want some fun! Build a park or a place to play.");
    a.m_playerNeedsBuildings =
        Say("Your town is growing fast! Build more homes, workplaces and fun places to keep up.");
    a.m_canAffordExpansion =
        Say("Good news! You can afford new land. Tap a farm at the edge of town to expand.");
    a.m_expansionPopReached =
        Say("Your town is big enough to expand! Save up coins and expansion cards to open new land.");
    a.m_noCitizensAtPower = Say("Nobody works at your power plant yet. Check that a road reaches it.");
    a.m_noCitizensAtFood = Say("Nobody works at your food workplace yet. Check that a road reaches it.");
    a.m_noCitizensAtRoads = Say("Nobody works at your gravel pit yet. Check that a road reaches it.");
    a.m_noCitizensAtRecreation = Say("Nobody is having fun at your park yet. Check that a road reaches it.");
    // The one hint here that also sets a hand mode: the remedy is a road, so it uses the road
    // button's mode.
    a.m_noCitizensAtHouse =
        Point("One of your houses is empty. Join it to your roads so a family can move in.", kHandRoadButton);
    a.m_deliveryTruckReminder = Say("A delivery truck is ready! Order one to bring extra goods to town.");
    a.m_noGoalsAvailable = Say("You've finished every task for now. New ones will turn up soon!");
    a.m_waitingCitizens = Say("Citizens are waiting at the town gate! Tap them to let them move in.");
}

void FillRefusals(HUDAssistant& a) {
    // Refusals are bare texts without a TipStep around them, so they cannot carry a hand or HUD
    // change. The first three name one lacking thing each, and the last covers a general shortage.
    a.m_newCitizenLackingWorkDeny = "There's no job for a new citizen yet. Build another workplace first!";
    a.m_newCitizenLackingRestDeny = "There's no home for a new citizen yet. Build another house first!";
    a.m_newCitizenLackingPlayDeny = "There's nowhere fun for a new citizen yet. Build a park first!";
    a.m_newCitizenLackingFacilitiesDeny =
        "Your town needs more homes, jobs and fun places before anyone new can move in.";
}

} // namespace

// Overwrites the fields listed in the helpers and leaves the rest of the assistant as it was. A
// new group of tips needs its own call here, or its fields stay unfilled.
void AssistantTips::Fill(HUDAssistant& assistant) {
    FillIntro(assistant);
    FillTutorial(assistant);
    FillEventHints(assistant);
    FillCheckHints(assistant);
    FillRefusals(assistant);
}
