#pragma once

#include "pages/AbstractInfoPage.h"
#include "ui/StyledTextSprite.h"

#include <memory>

namespace tessaru {

// An information page with a description under the header (empty until the subclass sets its
// text); a tapped link in it opens in the system's browser, and the keys reach its links. When no
// browser can open a link, a dialog gives the address, with a button that copies it.
class AbstractInfoDescriptionPage : public AbstractInfoPage {
public:
    AbstractInfoDescriptionPage();
    ~AbstractInfoDescriptionPage() override;

    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& description() const { return m_description; }

    void dispose() override;

protected:
    // Logs the address and opens it in the window the link names.
    virtual void onClickTextLink();
    // Tells the learner that `address` could not be opened.
    void showLinkFailure(const QString& address);

    void redrawWidth() override;
    void redrawHeight() override;
    // Under the header, within the horizontal margins. Pages that scroll the description place it
    // themselves.
    virtual void redrawDescription();

    std::shared_ptr<StyledTextSprite> m_description;

private:
    [[nodiscard]] const void* dialogOwner() const { return &m_failedAddress; }

    // The address of the open link-failure dialog (empty while none is open).
    QString m_failedAddress;
};

} // namespace tessaru
