/*
 * Paints five primitives and plain group boxes over a Fusion base, and hands every other element
 * to Fusion through QProxyStyle. drawPrimitive filters the element, saves the painter, turns on
 * antialiasing and calls one of the file-local draw functions, each of which takes its colours
 * only from the option's palette. For group boxes, subControlRect places the frame, caption and
 * contents, and drawComplexControl uses those rects to clip the frame around the caption and draw
 * the text; both defer to Fusion for checkable or flat boxes. pixelMetric sets the size of the
 * radio and check indicators.
 */
#include "slate_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace brindelor::widgets {

namespace {

// Corner radius in pixels, shared by group frames, buttons and edit panels.
constexpr qreal kRadius = 2.5;

// Strokes land on pixel centres: crisp 1 px lines at any whole scale.
QRectF strokeRect(const QRect& r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

bool enabled(const QStyleOption* o) { return o->state & QStyle::State_Enabled; }
// hovered requires enabled, so a disabled widget under the mouse keeps its plain border.
bool hovered(const QStyleOption* o) { return enabled(o) && (o->state & QStyle::State_MouseOver); }

QColor frameColor(const QStyleOption* o)
{
    // Disabled widgets take the Disabled group's Dark colour and enabled ones the Active group's,
    // whatever group the option's palette is currently in.
    return o->palette.color(enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::Dark);
}

void drawGroupFrame(const QStyleOption* o, QPainter* p)
{
    // Etched: a slate line with a light line under it, square-ish corners.
    const QRect r = o->rect.adjusted(0, 0, -1, -1);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(o->palette.color(QPalette::Light), 1));
    // The light copy is drawn first, one pixel right and down, and the Mid line goes over it. r
    // lost a pixel on the right and bottom so that the shifted copy still ends inside the option's
    // rect: on a 100 × 50 rect the light frame covers pixels 1 to 99 and the Mid frame 0 to 98.
    p->drawRoundedRect(strokeRect(r.translated(1, 1)), kRadius, kRadius);
    p->setPen(QPen(o->palette.color(QPalette::Mid), 1));
    p->drawRoundedRect(strokeRect(r), kRadius, kRadius);
}

void drawButtonPanel(const QStyleOption* o, QPainter* p)
{
    // Pressed and checked buttons both draw down: a flat, darker fill and no highlight along the
    // top.
    const bool down = o->state & (QStyle::State_Sunken | QStyle::State_On);
    const QColor face = o->palette.color(QPalette::Button);
    const QRectF r = strokeRect(o->rect);
    if (down) {
        p->setBrush(face.darker(112));
    } else {
        // Raised buttons shade from top to bottom. Hovering only brightens the top stop, from
        // lighter(106) to lighter(112); the bottom stop stays darker(104).
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        const QColor top = hovered(o) ? face.lighter(112) : face.lighter(106);
        g.setColorAt(0, top);
        g.setColorAt(1, face.darker(104));
        p->setBrush(g);
    }
    // The border takes the Highlight colour only while the button is both enabled and focused.
    const bool accent = enabled(o) && (o->state & QStyle::State_HasFocus);
    p->setPen(QPen(accent ? o->palette.color(QPalette::Highlight) : frameColor(o), 1));
    p->drawRoundedRect(r, kRadius, kRadius);
    if (!down) { // a light top edge inside the frame
        p->setPen(QPen(face.lighter(118), 1));
        // One pixel below the frame's top stroke, stopping 2 px short of each end so it stays
        // clear of the rounded corners.
        p->drawLine(QPointF(r.left() + 2, r.top() + 1), QPointF(r.right() - 2, r.top() + 1));
    }
}

void drawLineEditPanel(const QStyleOption* o, QPainter* p)
{
    // frame is null when the option is not a QStyleOptionFrame, and then the border is always
    // drawn.
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(o);
    const QRectF r = strokeRect(o->rect);
    // The widget's own base colour: Edit_taux's red background comes through here.
    p->setPen(Qt::NoPen);
    p->setBrush(o->palette.brush(QPalette::Base));
    p->drawRoundedRect(r, kRadius, kRadius);
    // A frame option with no line width gets only the base fill, with no border or inset shadow.
    if (frame != nullptr && frame->lineWidth <= 0)
        return;
    const bool focus = enabled(o) && (o->state & QStyle::State_HasFocus);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(focus ? o->palette.color(QPalette::Highlight) : o->palette.color(QPalette::Mid), 1));
    p->drawRoundedRect(r, kRadius, kRadius);
    // An inset shadow along the top, in the base's own hue.
    p->setPen(QPen(o->palette.color(QPalette::Base).darker(110), 1));
    p->drawLine(QPointF(r.left() + 1.5, r.top() + 1), QPointF(r.right() - 1.5, r.top() + 1));
}

void drawRadio(const QStyleOption* o, QPainter* p)
{
    // The circle sits 1 px inside the option rect so that the 1.2 px pen is not cut off at its
    // edges.
    const QRectF r = QRectF(o->rect).adjusted(1.0, 1.0, -1.0, -1.0);
    const bool down = o->state & QStyle::State_Sunken;
    QColor fill = o->palette.color(enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    // While held down the circle fills with the button colour instead of the base.
    if (down)
        fill = o->palette.color(QPalette::Button);
    p->setBrush(fill);
    p->setPen(QPen(hovered(o) ? o->palette.color(QPalette::Highlight) : frameColor(o), 1.2));
    p->drawEllipse(r);
    if (o->state & QStyle::State_On) {
        // The dot is half the circle's width and shares its centre: on a 13 px indicator the
        // circle is 11 px across and the dot 5.5 px.
        const qreal d = r.width() * 0.5;
        p->setPen(Qt::NoPen);
        p->setBrush(o->palette.color(enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
        p->drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    }
}

void drawCheck(const QStyleOption* o, QPainter* p)
{
    // On the 13 px indicator the rect shrinks to 11 px, and strokeRect turns it into a 10 px box
    // on pixel centres.
    const QRectF r = strokeRect(o->rect.adjusted(1, 1, -1, -1));
    p->setBrush(o->palette.color(enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    p->setPen(QPen(hovered(o) ? o->palette.color(QPalette::Highlight) : frameColor(o), 1));
    p->drawRoundedRect(r, 1.5, 1.5);
    const QColor mark = o->palette.color(enabled(o) ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
    if (o->state & QStyle::State_On) {
        QPainterPath tick;
        // The tick's three points are fractions of the box, so the tick scales with the indicator.
        tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
        tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.28);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(tick);
    } else if (o->state & QStyle::State_NoChange) {
        // The partial state is a bar through the middle, 3 px in from each side. On the 10 px box,
        // r.height() / 2 - 1 is 4, so the bar is 4 px wide and 2 px high.
        p->fillRect(r.adjusted(3, r.height() / 2 - 1, -3, -(r.height() / 2 - 1)), mark);
    }
}

// Only plain group boxes get the classic caption; checkable or flat ones stay Fusion's.
const QStyleOptionGroupBox* classicGroupBox(const QStyleOptionComplex* o)
{
    // The cast gives null for any option that is not a group-box option, and Fusion then handles
    // it.
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(o);
    if (box == nullptr)
        return nullptr;
    if ((box->subControls & QStyle::SC_GroupBoxCheckBox) || (box->features & QStyleOptionFrame::Flat)) {
        return nullptr;
    }
    return box;
}

constexpr int kTitleInset = 6; // from the box's left edge to the caption's gap
constexpr int kTitlePad = 2;   // gap in the top line on either side of the text

} // namespace

// The Fusion style is created by name and handed to QProxyStyle as its base, which QProxyStyle
// then owns.
SlateStyle::SlateStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("slate"));
}

void SlateStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Only the five elements below get Slate's own drawing. All others go straight to Fusion,
    // without the save and restore.
    switch (element) {
    case PE_FrameGroupBox:
    case PE_PanelButtonCommand:
    case PE_PanelLineEdit:
    case PE_IndicatorRadioButton:
    case PE_IndicatorCheckBox: break;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget); return;
    }
    // save and restore keep the antialiasing hint, pen and brush set by the draw functions from
    // carrying over into later painting with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (element) {
    case PE_FrameGroupBox: drawGroupFrame(option, painter); break;
    case PE_PanelButtonCommand: drawButtonPanel(option, painter); break;
    case PE_PanelLineEdit: drawLineEditPanel(option, painter); break;
    case PE_IndicatorRadioButton: drawRadio(option, painter); break;
    case PE_IndicatorCheckBox: drawCheck(option, painter); break;
    default: break;
    }
    painter->restore();
}

QRect SlateStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const
{
    // Every complex control other than a plain group box keeps Fusion's geometry.
    const QStyleOptionGroupBox* box = control == CC_GroupBox ? classicGroupBox(option) : nullptr;
    if (box == nullptr)
        return QProxyStyle::subControlRect(control, option, sub, widget);

    const QRect r = option->rect;
    const int textHeight = option->fontMetrics.height();
    switch (sub) {
    // The frame starts half a text line down, so its top line runs through the middle of the
    // caption.
    case SC_GroupBoxFrame: return r.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxLabel: {
        // With no text the label rect is empty, and drawComplexControl then draws neither a gap
        // nor text.
        if (box->text.isEmpty())
            return {};
        const int textWidth = option->fontMetrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, box->text).width();
        // A caption that nearly fills the box gives up its inset before being cut.
        const int inset = std::clamp((r.width() - textWidth - 2 * kTitlePad) / 2, 0, kTitleInset);
        // Box 200 px and text 50 px: inset = clamp(73, 0, 6) = 6, so the label is 54 px wide at
        // left + 6. Box 60 px and text 70 px: inset = clamp(-7, 0, 6) = 0 and width = min(74, 60)
        // = 60, so the caption is cut.
        const int width = std::min(textWidth + 2 * kTitlePad, r.width() - 2 * inset);
        int left = r.left() + inset;
        if (box->textAlignment & Qt::AlignHCenter)
            left = r.left() + (r.width() - width) / 2;
        // Right alignment applies the same inset from the right edge; the +1 is there because
        // QRect::right() is one less than left + width. Centring ignores the inset, and since
        // right is tested last it wins if both flags are set.
        if (box->textAlignment & Qt::AlignRight)
            left = r.right() - inset - width + 1;
        // The label is one text line tall and sits at the very top of the box.
        return {left, r.top(), width, textHeight};
    }
    // Contents start a full text line plus 2 px below the top, with 2 px margins on the other
    // three sides.
    case SC_GroupBoxContents: return r.adjusted(2, textHeight + 2, -2, -2);
    default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void SlateStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QStyleOptionGroupBox* box = control == CC_GroupBox ? classicGroupBox(option) : nullptr;
    if (box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }

    // Computed once: it serves as the hole in the frame's clip and as the text's area.
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        QStyleOptionFrame frame;
        // Only the QStyleOption base part is copied (state, palette, rect, font metrics and so
        // on). The frame's own fields are copied by hand, and its rect is replaced by the frame
        // sub-control's rect.
        frame.QStyleOption::operator=(*box);
        frame.features = box->features;
        frame.lineWidth = box->lineWidth;
        frame.midLineWidth = box->midLineWidth;
        frame.rect = subControlRect(control, option, SC_GroupBoxFrame, widget);
        painter->save();
        if (!label.isEmpty()) { // the top line stops short of the caption
            // With IntersectClip, any clip already on the painter stays in force, narrowed to the
            // box minus the label.
            painter->setClipRegion(QRegion(option->rect).subtracted(QRegion(label)), Qt::IntersectClip);
        }
        // Going through proxy() lets a style that wraps this one still take over the frame's
        // drawing.
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
        painter->restore();
    }
    if ((box->subControls & SC_GroupBoxLabel) && !label.isEmpty()) {
        QPalette palette = box->palette;
        // A colour set on the group box overrides the palette's window-text colour, on a copy of
        // the palette only.
        if (box->textColor.isValid())
            palette.setColor(QPalette::WindowText, box->textColor);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        // If the style says not to underline shortcuts, the mnemonic character is hidden rather
        // than underlined.
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
            flags |= Qt::TextHideMnemonic;
        // The text goes inside the label's kTitlePad padding on both sides, so the gap in the top
        // line extends 2 px beyond each end of the text.
        proxy()->drawItemText(painter, label.adjusted(kTitlePad, 0, -kTitlePad, 0), flags, palette,
                              box->state & State_Enabled, box->text, QPalette::WindowText);
    }
}

int SlateStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // The classic 13 px indicators: the 17 px high options of the layout fit them.
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight: return 13;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace brindelor::widgets
