/*
 * Lays out one entry from its width: the texts wrap, and their heights then decide where the line
 * stands and how tall the entry is. The constructor fills the texts from the profile and runs the
 * first layout; a later change of width runs it again through redrawWidth(). Swipes move just the
 * sprite holding the texts, so the line and hit area stay in place.
 */
#include "screens/ProfileItem.h"

#include "screens/ProfileSummary.h"

#include "foundation/AppUtils.h"
#include "foundation/Equations.h"
#include "foundation/ZTween.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
const QString X = QStringLiteral("x");
} // namespace

double ProfileItem::PADDING_EXTERNAL_V() {
    return std::round(12 * AppUtils::getScreenDensityScale());
}

double ProfileItem::PADDING_EXTERNAL_H() {
    return std::round(8 * AppUtils::getScreenDensityScale());
}

double ProfileItem::PADDING_INTERNAL_V() {
    return std::round(1 * AppUtils::getScreenDensityScale());
}

ProfileItem::ProfileItem(std::shared_ptr<LearningProfile> profile) : _profile(std::move(profile)) {
    // A blank profile stands in for null, so the texts below can be built without a check.
    if (!_profile)
        _profile = std::make_shared<LearningProfile>();
    m_content = addChild(std::make_shared<Sprite>());
    m_titleField = m_content->addChild(std::make_shared<StyledTextSprite>(1.0));
    m_titleField->setText(ProfileSummary::title(*_profile));
    m_descriptionField = m_content->addChild(std::make_shared<StyledTextSprite>(0.9));
    m_descriptionField->setText(ProfileSummary::description(*_profile));
    m_line = addChild(std::make_shared<Box>(_width, std::round(AppUtils::getScreenDensityScale()), 0x000000));
    m_line->setAlpha(0.5);

    borderPaddingH = 2.0;
    borderPaddingV = 2.0;
    addChild(border);
    m_hitter = addChild(std::make_shared<Box>(_width, _height));
    m_hitter->setAlpha(0.0);
    // Comes last because the layout uses the line and the hit area without checks.
    redrawWidth();
}

ProfileItem::~ProfileItem() {
    ZTween::remove(m_content.get());
}

// A height given from outside is ignored, or it would disagree with the one redrawWidth() works
// out.
void ProfileItem::setHeight(double value) {
    (void)value;
}

void ProfileItem::redrawWidth() {
    const double padH = PADDING_EXTERNAL_H();
    const double padV = PADDING_EXTERNAL_V();
    // Both texts wrap to the entry, so that a long name stays inside it too.
    m_titleField->setPosition(padH, padV);
    m_titleField->setWidth(std::max(1.0, _width - 2 * padH));
    m_descriptionField->setPosition(padH, m_titleField->y() + m_titleField->height() + PADDING_INTERNAL_V());
    m_descriptionField->setWidth(std::max(1.0, _width - 2 * padH));
    m_line->setPosition(0, std::round(m_descriptionField->y() + m_descriptionField->height() + padV * 0.6));
    m_line->setWidth(_width);
    // At density scale 1 with texts 20 and 18 high, the title stands at 12, the description at 33
    // and the line at 58 (51 + 7.2, rounded), which makes the entry 59 high. The height is set
    // before the base redraws, and the hit area follows it.
    _height = std::ceil(m_line->y() + m_line->height());
    MobileButton::redrawWidth();
    m_hitter->setWidth(_width);
    redrawHeight();
}

void ProfileItem::redrawHeight() {
    MobileButton::redrawHeight();
    m_hitter->setHeight(_height);
}

void ProfileItem::followSwipe(double dx) {
    // Stops a slide back still running, which would otherwise fight with the new offset.
    ZTween::remove(m_content.get(), X);
    if (dx != 0.0) {
        m_content->setX(std::round(dx));
        return;
    }
    // Reached with an offset of 0, the end of a swipe: texts already in place need no tween, and a
    // disposed entry must not start one.
    if (m_content->x() != 0.0 && !isDisposed())
        ZTween::add(m_content.get(), {{X, 0.0}}, {.time = 0.2, .transition = Equations::quintOut});
}

void ProfileItem::dispose() {
    ZTween::remove(m_content.get());
    // profile() is null from here on, which is why ProfileList::idOf() checks it.
    _profile.reset();
    MobileButton::dispose();
}

} // namespace tessaru
