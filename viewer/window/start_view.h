// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start page on the window: shown where no topic is (a database opened without one, or
// none open at all), laid out by the page like a topic but never put into the editor, so
// saving and printing go on with the topic they know. Its links open a topic, unfold a class
// in the tree or open a database.
#include <cstdint>
#include <string>

#include "viewer/page/layout.h"
#include "viewer/reading/start_page.h"

namespace orb::window {

class frmorb;

class StartView : public page::TopicSource {
  public:
    explicit StartView(frmorb& f) : f_(f) {}

    bool Showing() const { return showing_; }
    // Makes the start page anew from what is known now and lays it out.
    void Show();
    // A topic or the clipboard takes the page.
    void Leave() { showing_ = false; }
    // A jump label of the start page, by its Tag.
    void lblJT_Click(const std::string& tag);
    const reading::StartPage& Page() const { return page_; }

    // The page's text while it shows the start page.
    std::string EditorText() const override { return page_.Tagged; }
    std::int32_t GetLineFromChar(std::int64_t pos) const override;
    void GetTopic() override {}  // it shows no pictures
    void orbDBLoad() override {} // nothing of it comes from the database

  private:
    reading::StartFacts facts() const;
    void showClass(const std::string& name);

    frmorb& f_;
    bool showing_ = false;
    reading::StartPage page_;
};

} // namespace orb::window
