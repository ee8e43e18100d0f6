// The toolkit's own texts in the user's language.
#pragma once

class QTranslator;

namespace tz::qt {

// Loads into `translator` and installs the toolkit's translation for the default locale (the
// running one unless changed), so that its dialogs and the Yes and No of a question speak the
// user's language; false, and English, when none is installed for it.
bool LoadToolkitTranslation(QTranslator& translator);

}  // namespace tz::qt
