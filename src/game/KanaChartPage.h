#pragma once

#include "pages/AbstractInfoDescriptionPage.h"

#include <memory>
#include <vector>

namespace tessaru {

class KanaTableSprite;
class LearningProfile;
class ScrollView;
class TextSprite;
class DisplayObject;

// A profile's kana chart: a legend of the states, then for each of its alphabets the
// gojūon, dakuten, handakuten and yōon tables, each cell coloured by the learner's state of that
// kana. It scrolls between header and footer; a tap on a cell opens the kana's card.
class KanaChartPage : public AbstractInfoDescriptionPage {
public:
    // The chart of `profile`, or of the current profile when none is given.
    explicit KanaChartPage(std::shared_ptr<LearningProfile> profile = {});
    ~KanaChartPage() override;

    [[nodiscard]] const std::shared_ptr<ScrollView>& scrollView() const { return m_scroll; }
    [[nodiscard]] const std::vector<std::shared_ptr<KanaTableSprite>>& tables() const { return m_tables; }
    [[nodiscard]] const std::vector<std::shared_ptr<TextSprite>>& titles() const { return m_titles; }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& legend() const { return m_legend; }

    void dispose() override;

protected:
    void init() override;
    void redrawDescription() override;

private:
    void openCard(const KanaTableSprite& table);

    std::shared_ptr<LearningProfile> m_profile;
    std::shared_ptr<ScrollView> m_scroll;
    std::shared_ptr<DisplayObject> m_legend;
    std::vector<std::shared_ptr<TextSprite>> m_titles;
    std::vector<std::shared_ptr<KanaTableSprite>> m_tables;
};

} // namespace tessaru
