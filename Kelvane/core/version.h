// The program's name, version and maker, in one place: the about page, the plugin language's
// constants and the setup hooks read them from here.
#pragma once

#define APP_NAME_TEXT TEXT("Kelvane")
#define APP_VER_TEXT TEXT("1.0.0-RC9")
#define APP_BUILD_TEXT TEXT("CORE-1.0712.13")
#define APP_COMPANY_TEXT TEXT("Orvenna Technology")
#define APP_COPY_TEXT TEXT("Copyright (c) 2007-2008 Orvenna Technology. All rights reserved.")
// The page the about screen's "visit our website" button opens.
#define APP_WEBSITE_TEXT TEXT("http://www.orvenna.example/kelvane")
