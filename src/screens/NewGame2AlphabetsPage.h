#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/CheckBox.h"

#include <memory>
#include <vector>

namespace tessaru {

// Wizard page 2: one check box per alphabet of the script, checked when the script marks the
// alphabet default. "Next" (enabled while a box is checked) sets the profile's alphabets.
class NewGame2AlphabetsPage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& boxes() const { return m_boxes; }

    void dispose() override;

protected:
    void init() override;
    void redrawDescription() override;
    void onClickFooterButtonRight() override;

private:
    [[nodiscard]] QStringList checkedAlphabets() const;
    void evaluateNext(bool immediate);

    std::vector<std::shared_ptr<CheckBox>> m_boxes;
};

} // namespace tessaru
