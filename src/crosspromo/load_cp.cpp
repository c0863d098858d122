/*
 * Fills a tile with a promoted game's picture and opens that game's link. start() uses what the
 * shared Links entry already holds and starts a coroutine for whatever it lacks. Both coroutines
 * write their result into that entry, so other tiles with the same CpID find it there. OpenLink()
 * reads the entry at the moment of the press.
 */
#include "crosspromo/load_cp.h"

#include "crosspromo/cp_manager.h"
#include "frame/parent_gate.h"
#include "platform/app_services.h"
#include "platform/log_text.h"
#include "platform/prefs.h"
#include "platform/web_request.h"

namespace tc {

// With three games, indexes 0 to 2 are valid and others give null. The pointer leads into the
// manager's vector, so it must not be kept across a co_await.
Links* LoadCp::entry() const {
  cpManager* m = cpManager::instance;
  if (!m || CpID < 0 || CpID >= static_cast<int32_t>(m->_links.size())) return nullptr;
  return &m->_links[CpID];
}

void LoadCp::start() {
  // With removeads at 1 the tile switches itself off before it requests anything.
  if (engine().prefs().getInt("removeads") == 1) {
    gameObject().setActive(false);
    return;
  }
  YourRawImage->setEnabled(false);
  Links* e = entry();
  if (!e) {
    engine().log().debug("LoadCp on \"" + gameObject().path() + "\": no promoted game at index " +
                         std::to_string(CpID));
    return;
  }
  if (e->CpTexture)
    showPicture();
  else
    StartCoroutine(GetTextureOnline());
  e = entry();
  if (!e) return;
  if (!e->Link.empty())
    link = e->Link;
  else
    StartCoroutine(GetTextOnline());
}

void LoadCp::showPicture() {
  Links* e = entry();
  if (!e || !e->CpTexture) return;
  YourRawImage->sprite = e->CpTexture;
  YourRawImage->setEnabled(true);
  SceneObject& o = YourRawImage->object();
  if (auto* button = o.get<Button>()) button->interactable = true;
  if (o.childCount() > 0) o.child(0)->setActive(true);
}

Routine LoadCp::GetTextureOnline() {
  Links* e = entry();
  if (!e) co_return;
  WebRequest www = WebRequest::getTexture(e->ImageUrl);
  co_await www.send();
  if (www.isNetworkError()) co_return;
  // Looked up again: the shared entry may have gone with its manager meanwhile.
  if (!(e = entry())) co_return;
  e->CpTexture = www.texture();
  showPicture();
}

Routine LoadCp::GetTextOnline() {
  Links* e = entry();
  if (!e) co_return;
  WebRequest www = WebRequest::getText(e->TextUrl);
  co_await www.send();
  if (www.isNetworkError()) co_return;
  engine().log().debug(logExcerpt(www.text()));
  if ((e = entry())) e->Link = cpManager::downloadedText(www.text());
}

void LoadCp::OpenLink() {
  Links* e = entry();
  // Copied as a string, because the gate's callback runs later, when the entry may be gone. While
  // the link is empty, the gate is not even shown.
  std::string target = e ? e->Link : std::string();
  engine().log().debug("link is " + target);
  if (target.empty()) return;
  // Another game is a way out: a grown-up answers the gate first. The opener
  // takes only http, https and store links, and says so in the log otherwise.
  ParentGate::ask(*this, [target] { engine().app().openUrl(target); });
}

void LoadCp::bind(ClassBuilder<LoadCp>& c) {
  c.field("CpID", &LoadCp::CpID).field("YourRawImage", &LoadCp::YourRawImage).field("link", &LoadCp::link);
  c.method("OpenLink", &LoadCp::OpenLink);
}

}  // namespace tc
