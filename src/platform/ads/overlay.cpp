/*
 * Turns the current state of the ad network and the consent service into a back-to-front list of
 * boxes, and maps a press back onto that list. No overlay state is kept between calls: drawing and
 * hit testing both build the boxes afresh, so a press is judged against what the services show at
 * that moment. The id in a box's button field joins the two halves: adOverlay writes it, and
 * adOverlayPress walks the list from its end and acts on the first id it hits. Either service may
 * be absent; its boxes are then left out.
 */
#include "platform/ads/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ads/ad_network.h"
#include "platform/ads/consent.h"

namespace tc {

namespace {

// Skips the leading '#' and reads six hex digits as red, green and blue: in "#5b3a29" the red byte
// is 0x5b = 91, giving 91 / 255, about 0.36. Opacity comes from the argument alone.
Color hex(const char* s, float a = 1) {
  unsigned long v = std::strtoul(s + 1, nullptr, 16);
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, a};
}

const Color kOutline = hex("#5b3a29");
constexpr float kHalfW = 960, kHalfH = 540;

AdOverlayBox box(float cx, float cy, float w, float h) {
  AdOverlayBox b;
  b.x0 = cx - w / 2;
  b.x1 = cx + w / 2;
  b.y0 = cy - h / 2;
  b.y1 = cy + h / 2;
  return b;
}

// Text small enough that its longest line fits the box (about half an em a letter).
float fitted(const std::string& text, float size, float width) {
  size_t longest = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    longest = std::max(longest, end - start);
    // Steps over the newline. After the last line this makes start one more than the text size,
    // which ends the loop.
    start = end + 1;
  }
  // Keeps 40 units of the width free and only ever shrinks. In a box 640 wide, 30 letters give 600
  // / 16.8, about 35.7, so a size of 52 drops to that; 16 letters would allow about 67, so 52
  // stays. Text without a letter keeps its size, which avoids dividing by zero.
  return longest ? std::min(size, (width - 40) / (0.56f * static_cast<float>(longest))) : size;
}

bool inside(const AdOverlayBox& b, Vec2 p) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

// A dim over everything, past the reference area so wide windows are covered too.
AdOverlayBox dim() {
  AdOverlayBox d = box(0, 0, 4 * kHalfW, 4 * kHalfH);
  d.fill = hex("#4a2545", 0.88f);
  // This id matches no action in adOverlayPress, but it must not be empty: the press search skips
  // boxes without one, and the press would reach a banner underneath.
  d.button = "dim";
  return d;
}

AdOverlayBox button(float cx, float cy, float w, float h, const char* face, std::string text, std::string id) {
  AdOverlayBox b = box(cx, cy, w, h);
  b.fill = hex(face);
  b.outline = kOutline;
  b.outlineWidth = 6;
  b.text = std::move(text);
  b.textSize = 60;  // no text under 60 canvas units, white at 4.5:1 or more on its face
  b.textColor = Color::white();
  b.button = std::move(id);
  return b;
}

std::string formatTitle(adnet::Format f) {
  switch (f) {
    case adnet::Format::Interstitial:
      return "Interstitial";
    case adnet::Format::Rewarded:
      return "Rewarded video";
    case adnet::Format::RewardedInterstitial:
      return "Rewarded interstitial";
    case adnet::Format::AppOpen:
      return "App open";
  }
  return "";
}

}  // namespace

// Moves the centre in from the edge by half the box, so the box touches its anchor from inside. A
// 320 x 50 dp banner at Bottom becomes 640 x 100 units with cy = -540 + 50 = -490, so it spans
// -540 to -440. An axis that a case does not set stays centred at 0.
AdOverlayBox anchoredRect(AdPosition pos, Vec2 sizeDp) {
  float w = sizeDp.x * kCanvasUnitsPerDp, h = sizeDp.y * kCanvasUnitsPerDp;
  float cx = 0, cy = 0;
  switch (pos) {
    case AdPosition::Top:
      cy = kHalfH - h / 2;
      break;
    case AdPosition::Bottom:
      cy = -kHalfH + h / 2;
      break;
    case AdPosition::TopLeft:
      cx = -kHalfW + w / 2;
      cy = kHalfH - h / 2;
      break;
    case AdPosition::TopRight:
      cx = kHalfW - w / 2;
      cy = kHalfH - h / 2;
      break;
    case AdPosition::BottomLeft:
      cx = -kHalfW + w / 2;
      cy = -kHalfH + h / 2;
      break;
    case AdPosition::BottomRight:
      cx = kHalfW - w / 2;
      cy = -kHalfH + h / 2;
      break;
    case AdPosition::Center:
      break;
  }
  return box(cx, cy, w, h);
}

// The order of the pushes is both the drawing order and, reversed, the order in which presses are
// matched: banners lowest, then the full-screen ad, then the consent form.
std::vector<AdOverlayBox> adOverlay() {
  std::vector<AdOverlayBox> out;
  auto net = adnet::AdNetwork::current();
  if (net) {
    auto banners = net->visibleBanners();
    for (size_t i = 0; i < banners.size(); ++i) {
      auto& b = banners[i];
      AdOverlayBox r = anchoredRect(b->position(), adnet::sizeInDp(b->size()));
      r.fill = hex("#ffd84d");
      r.outline = kOutline;
      r.outlineWidth = 5;
      r.text = "TEST AD\n" + b->unit();
      r.textSize = fitted(r.text, b->size() == adnet::AdSize::Banner ? 36 : 52, r.x1 - r.x0);
      r.textColor = kOutline;
      // The index is good only for the list fetched in this call; adOverlayPress builds the ids
      // and looks them up within one press.
      r.button = "banner:" + std::to_string(i);
      out.push_back(r);
    }
    auto p = net->presenting();
    if (p && !p->asideForGate) {
      out.push_back(dim());
      AdOverlayBox card = box(0, 0, 1500, 860);
      card.fill = hex("#fff8ec");
      card.outline = kOutline;
      card.outlineWidth = 8;
      card.text = "TEST AD\n" + formatTitle(p->format) + "\n" + p->unit;
      card.textSize = fitted(card.text, 72, card.x1 - card.x0);
      card.textColor = kOutline;
      card.button = "ad";
      out.push_back(card);
      if (p->closable) {
        // Must come after the card, which it overlaps: the search from the end then finds "close"
        // before "ad".
        out.push_back(button(665, 345, 150, 150, "#c62f25", "X", "close"));
      } else {
        // The countdown takes the place of the close button and has no id, so a press on it goes
        // to the card below.
        AdOverlayBox wait = box(665, 345, 150, 150);
        wait.fill = hex("#fdebcf");
        wait.outline = kOutline;
        wait.outlineWidth = 5;
        // Rounds up, so 3.2 seconds left reads 4. The small subtraction keeps a rounding error
        // just above a whole number, such as 3.0000000001, from showing 4 instead of 3.
        wait.text = std::to_string(static_cast<int>(std::ceil(p->closableIn - 1e-9)));
        wait.textSize = 60;
        wait.textColor = kOutline;
        out.push_back(wait);
      }
    }
  }
  auto consent = consent::ConsentService::current();
  if (consent && consent->formShown()) {
    out.push_back(dim());
    AdOverlayBox panel = box(0, 40, 1200, 760);
    panel.fill = hex("#fff8ec");
    panel.outline = kOutline;
    panel.outlineWidth = 8;
    // Neither the panel nor its text has an id; a press beside the buttons is taken by the dim
    // behind them.
    out.push_back(panel);
    AdOverlayBox text = box(0, 160, 1100, 400);
    text.text =
        "Ads and your data\n\nThis game shows ads. May our\nad partners use data about this\ndevice to choose them?";
    text.textSize = 60;
    text.textColor = kOutline;
    out.push_back(text);
    out.push_back(button(-280, -190, 520, 130, "#2e7d1f", "Consent", "consent:yes"));
    out.push_back(button(280, -190, 520, 130, "#1f6fb2", "Do not consent", "consent:no"));
    out.push_back(button(575, 395, 150, 150, "#c62f25", "X", "consent:dismiss"));
  }
  return out;
}

bool adOverlayCoversGame() {
  auto net = adnet::AdNetwork::current();
  auto consent = consent::ConsentService::current();
  return (net && net->coversScreen()) || (consent && consent->formShown());
}

bool adOverlayPress(Vec2 p) {
  std::vector<AdOverlayBox> boxes = adOverlay();
  // Topmost first.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    // The first box hit settles the press, even if its id leads to no action below.
    if (it->button.empty() || !inside(*it, p)) continue;
    const std::string& id = it->button;
    auto net = adnet::AdNetwork::current();
    auto consent = consent::ConsentService::current();
    // In its first second on screen a full-screen ad takes presses but does nothing with them.
    auto shown = net ? net->presenting() : std::nullopt;
    bool fullScreenTakes = shown && shown->takesPresses;
    if (id == "close" && fullScreenTakes) {
      net->closeFullScreen();
    } else if (id == "ad" && fullScreenTakes) {
      net->clickFullScreen();
    } else if (id.rfind("banner:", 0) == 0 && net) {
      auto banners = net->visibleBanners();
      // Skips the 7 characters of "banner:", so "banner:2" gives 2. The list is fetched again,
      // hence the bounds check before the click.
      size_t i = std::strtoul(id.c_str() + 7, nullptr, 10);
      if (i < banners.size()) banners[i]->click();
    } else if (id == "consent:yes" && consent) {
      consent->answer(consent::ConsentService::Answer::Consent);
    } else if (id == "consent:no" && consent) {
      consent->answer(consent::ConsentService::Answer::NoConsent);
    } else if (id == "consent:dismiss" && consent) {
      consent->answer(consent::ConsentService::Answer::Dismiss);
    }
    return true;  // "dim" and the panel take the press too
  }
  // A point outside every box with an id, such as one beyond the dim's edges, is still kept from
  // the game while something covers it.
  return adOverlayCoversGame();
}

std::string adOverlayFullScreenFormat() {
  auto net = adnet::AdNetwork::current();
  auto p = net ? net->presenting() : std::nullopt;
  return p ? adnet::formatName(p->format) : "";
}

bool adOverlayBannerShown(const std::string& unit) {
  auto net = adnet::AdNetwork::current();
  if (!net) return false;
  for (auto& b : net->visibleBanners())
    if (b->unit() == unit) return true;
  return false;
}

bool adOverlayConsentFormShown() {
  auto consent = consent::ConsentService::current();
  return consent && consent->formShown();
}

}  // namespace tc
