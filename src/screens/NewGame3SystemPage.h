#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/OptionButton.h"

#include <memory>
#include <vector>

namespace tessaru {

// Wizard page 3: one option per romanization system of the script, the default one selected and
// marked as recommended. "Next" (enabled from the start) sets the profile's system.
class NewGame3SystemPage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<OptionButton>>& options() const { return m_options; }

    void dispose() override;

protected:
    void init() override;
    void redrawDescription() override;
    void onClickFooterButtonRight() override;

private:
    std::vector<std::shared_ptr<OptionButton>> m_options;
};

} // namespace tessaru
