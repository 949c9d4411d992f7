// The layout engine's view of the phone: fonts, text, colours, backgrounds, borders, list
// markers and pictures, all drawn through the phone's drawing layer.
#pragma once

#include <litehtml.h>

#include <map>
#include <vector>

#include "html/gdi_owned.h"
#include "html/page_images.h"
#include <plat/gdi.h>

namespace kel::html {

class Container final : public litehtml::document_container {
 public:
  Container();
  ~Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // The area the page is laid out in and seen through.
  void SetViewport(int width, int height);
  void SetClearType(bool on) { clearType_ = on; }
  // A new page: its pictures go.
  void NewPage() { images_.Clear(); }
  const PageImages& Images() const { return images_; }
  // Text measurements made, which the tests use as a count of layout work.
  size_t Measures() const { return measures_; }

  // --- litehtml::document_container ---
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redrawOnReady) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  // Links are the control's to report; the page never follows one itself.
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  // Style sheets from elsewhere are never fetched.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool validX, bool validY) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tagName, const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  struct Font {
    Owned<HFONT> handle;
    int ascent = 0;
  };

  const Font* FindFont(litehtml::uint_ptr font) const;
  // The rectangle clipped to the current clip; false when nothing of it is left.
  bool Clip(RECT* rect) const;
  void Fill(HDC dc, RECT rect, litehtml::web_color color);
  void DrawImage(HDC dc, const PageImage& image, RECT dest, const RECT& within);

  int width_ = 240;
  int height_ = 320;
  bool clearType_ = true;
  Owned<HDC> measureDc_;
  std::map<litehtml::uint_ptr, Font> fonts_;
  litehtml::uint_ptr nextFont_ = 1;
  std::vector<RECT> clips_;
  PageImages images_;
  size_t measures_ = 0;
};

}  // namespace kel::html
