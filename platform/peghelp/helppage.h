// A help page turned into plain text for the viewer: tags dropped, paragraphs and line breaks
// kept as line ends, the common entities resolved, the page's title taken apart.
#pragma once
#include <stddef.h>

// Limits of one page.
#define HELP_TEXT_MAX 32768
#define HELP_TITLE_MAX 128
#define HELP_TAG_NAME_MAX 16
#define HELP_ENTITY_MAX 10

struct HelpPage {
    wchar_t text[HELP_TEXT_MAX];
    size_t length;
    wchar_t title[HELP_TITLE_MAX];
    size_t titleLength;
};

// Converts count units of a page's source into page. Returns 1; text beyond the limits is cut.
int HelpPageFromHtml(const wchar_t *source, size_t count, HelpPage *page);
