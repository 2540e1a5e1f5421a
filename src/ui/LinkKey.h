#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"

#include <QString>

#include <memory>

namespace tessaru {

// An invisible button over a link of a rich text, so that the keys reach the link: Tab rings it and
// Enter taps it at its centre. It draws nothing of its own (no pressed frame); the pointer's events
// bubble on to the text, which opens the link as it does for any tap.
class LinkKey final : public MobileButton {
public:
    LinkKey(QString href, double width, double height);

    [[nodiscard]] const QString& href() const { return m_href; }

protected:
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

private:
    QString m_href;
    std::shared_ptr<Box> m_hitter;
};

} // namespace tessaru
