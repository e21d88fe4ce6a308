/*
 * Lays out the labels of the real city and its dialogs in both window shapes and reports words
 * that are split or lines that spill out of their box. LayoutFault compares the laid-out lines
 * with the plain text and returns the fault in words, or an empty string; PathOf names the label
 * in the failure message. The test first checks the labels as they stand, then puts each building
 * title in turn on the cards, since a title can fit one card and not another.
 */
#include "buildings/BuildingData.h"
#include "dialogs/UICard.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool IsGap(char c) {
    return c == ' ' || c == '\n';
}

// What is wrong with a label's layout: a line that ends inside a word, or one wider than a wrapping box.
std::string LayoutFault(const platform::Text& label) {
    const std::string plain = label.PlainText();
    const platform::TextLayout layout = label.Layout();
    const bool wraps = label.HorizontalOverflow() == platform::HorizontalWrapMode::Wrap;
    const float width = label.Rect().GetRect().width;
    // Position in the plain text up to which the lines so far have been matched. It moves past a
    // line only after a match, so it cannot pass the end of the text.
    size_t at = 0;
    for (size_t i = 0; i < layout.Lines.size(); ++i) {
        std::string line;
        for (const platform::TextLayoutRun& run : layout.Lines[i].Runs) {
            line += run.Text;
        }
        // Wrapping may drop the space or line break between two lines, so gaps are skipped until
        // the line fits. For "Large Town" laid out as "Large" and "Town", the position goes from 5
        // to 6. A gap that the line itself begins with already matches and is kept.
        while (at < plain.size() && IsGap(plain[at]) && plain.compare(at, line.size(), line) != 0) {
            ++at;
        }
        if (plain.compare(at, line.size(), line) != 0) {
            return "line \"" + line + "\" is not in the text";
        }
        at += line.size();
        const bool last = i + 1 == layout.Lines.size();
        // Laid out as "Lar" and "ge Town", the first line ends at 3 before a "g": no gap on either
        // side, so the word is split.
        if (!last && at < plain.size() && !IsGap(plain[at]) && !line.empty() && !IsGap(line.back())) {
            return "a word is split after \"" + line + "\"";
        }
        // Half a unit absorbs rounding. A label that does not wrap may run past its box, and a box
        // without width gives nothing to measure against.
        if (wraps && width > 0.0f && layout.Lines[i].Width > width + 0.5f) {
            return "line \"" + line + "\" is wider than its box";
        }
    }
    return "";
}

std::string PathOf(const platform::Component& component) {
    std::string path = component.GetGameObject()->GetName();
    // Walks up to the root and puts each parent in front, giving a path such as
    // "Canvas/Panel/Label".
    for (const platform::Transform* parent = component.GetTransform()->Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->GetGameObject()->GetName() + "/" + path;
    }
    return path;
}

class ShippedLabelsTest : public testing::Test {
protected:
    // The resolution is global, and TearDown also runs after a failed assertion, so later tests
    // start in landscape again.
    void TearDown() override { platform::Screen::SetResolution(1280, 720); }

    menutest::MenuScenario m_scenario;
};

// Every label of the city's HUD and dialogs, and every building's title on the cards of the level-up and
// population dialogs, in both window shapes.
TEST_F(ShippedLabelsTest, NoLabelSplitsAWordOrSpillsOutOfItsBoxInEitherOrientation) {
    ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
    std::vector<std::string> titles;
    for (const BuildingData* data : platform::FindObjectsOfType<BuildingData>(true)) {
        titles.push_back(data->m_title);
    }
    ASSERT_FALSE(titles.empty());
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        platform::Screen::SetResolution(width, height);
        // Lets the layout follow the new resolution before it is measured.
        m_scenario.RunFrames(5);
        const std::vector<platform::Text*> labels = platform::FindObjectsOfType<platform::Text>(true);
        // Keeps the loop below from passing just because few or no labels were found.
        ASSERT_GT(labels.size(), 100u);
        for (const platform::Text* label : labels) {
            const std::string fault = LayoutFault(*label);
            EXPECT_EQ(fault, "") << PathOf(*label);
        }
        for (const UICard* card : platform::FindObjectsOfType<UICard>(true)) {
            platform::Text* name = card->Name.Get();
            if (name == nullptr) {
                continue;
            }
            // Kept and put back after the titles, so the next window shape meets the cards as they
            // were.
            const std::string shown = name->GetText();
            for (const std::string& title : titles) {
                name->SetText(title);
                EXPECT_EQ(LayoutFault(*name), "") << PathOf(*name) << ": " << title;
            }
            name->SetText(shown);
        }
    }
}

} // namespace
