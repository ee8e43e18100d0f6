/*
 * Builds the shortcut dialog's controls and layout, and connects no events. The constructor
 * creates the controls with their parents and the captions of the arrays, then sets the window
 * style, positions and tab order. Positions are in twips, those inside a group measured from its
 * frame.
 */
#include "shortcut/form_sc.h"

namespace tz {

namespace {

template <class C>
void Lay(C& control, forms::Twips left, forms::Twips top, forms::Twips width, forms::Twips height,
         int tab_index) {
  control.Move(left, top, width, height);
  control.SetTabIndex(tab_index);
}

}  // namespace

// Frame1 has to be built first, since the boxes, options and browse buttons take one of its frames
// as parent. C++ follows the member order in the class, not the order of this list.
Form_SC::Form_SC()
    : Frame1(0,
             [this](auto& frames) {
               // The order must match kGroupPlace, kGroupDataFile and kGroupName (0, 1, 2).
               for (const char16_t* caption :
                    {u"作成場所", u"Tazelデータファイル", u"ショートカット名"}) {
                 frames.Add(this).SetCaption(caption);
               }
             }),
      Txt_Name(&Frame1(kGroupName)),
      Op_Place(0,
               [this](auto& options) {
                 for (const char16_t* caption :
                      {u"デスクトップ", u"スタートアップ", u"その他（フォルダ指定）"}) {
                   options.Add(&Frame1(kGroupPlace)).SetCaption(caption);
                 }
               }),
      Txt_Place(&Frame1(kGroupPlace)),
      Btn_Place(&Frame1(kGroupPlace)),
      Txt_File(&Frame1(kGroupDataFile)),
      Btn_File(&Frame1(kGroupDataFile)),
      Btn_OK(0, [this](auto& buttons) {
        for (const char16_t* caption : {u"Ｏ　Ｋ", u"Cancel"})
          buttons.Add(this).SetCaption(caption);
      }) {
  SetCaption(u"ｼｮｰﾄｶｯﾄの作成");
  SetStyle({.Border = forms::BorderStyle::FixedSingle,
            .ControlBox = true,
            .MinButton = false,
            .MaxButton = false,
            .ShowInTaskbar = true});
  SetDesignClientArea(2700, 3450, 5130, 4710);

  Lay(Frame1(kGroupName), 120, 120, 4875, 675, 12);
  Lay(Txt_Name, 420, 240, 4245, 315, 2);

  Lay(Frame1(kGroupPlace), 120, 960, 4875, 1935, 10);
  // The tops come to 300, 660 and 1020, the tab indices to 3, 4 and 5.
  for (int i = 0; i <= 2; ++i) Lay(Op_Place(i), 180, 300 + 360 * i, 2115, 315, 3 + i);
  Lay(Txt_Place, 420, 1440, 3495, 315, 6);
  Lay(Btn_Place, 3960, 1440, 795, 315, 7);
  Btn_Place.SetCaption(u"参照 >>");

  Lay(Frame1(kGroupDataFile), 120, 3060, 4875, 675, 11);
  Lay(Txt_File, 420, 240, 3495, 315, 8);
  Lay(Btn_File, 3960, 240, 795, 315, 9);
  Btn_File.SetCaption(u"参照 >>");

  const forms::Font button_font{.Name = u"ＭＳ Ｐゴシック", .Size = 9.75, .Charset = 128};
  for (int i = 0; i <= 1; ++i) {
    Lay(Btn_OK(i), 2400 + 1380 * i, 4020, 1215, 555, i);
    Btn_OK(i).SetFont(button_font);
  }
}

Form_SC::~Form_SC() {
  // Unloads while the controls still exist; the members are destroyed after this body.
  Unload();
}

}  // namespace tz
