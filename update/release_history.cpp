/*
 * Builds the two fixed texts of the release-information window from tables of lines kept in this
 * file. release_history_text gives a heading made from the model version, then every history line
 * in table order (newest release first), then one empty line. contact_text gives a "developed by:"
 * heading and an empty line, then the contact lines. Both join their lines with CR LF and rebuild
 * the whole string on every call, with no state kept between calls. Each table element is one
 * displayed line, even where its source is split over several adjacent literals; those literals
 * are joined at compile time into one element.
 */
#include "tables/process_values.h"
#include "update/versionsinfo.h"

namespace tillora {

namespace {

// Ends the notes of every release, the oldest included, so the history text closes with this line
// and then the extra empty line added after the loop. It is a single shared pointer, so every
// separator row in the window is identical.
const char* const kSeparator = "----------------------------------------";

// The release notes, newest first: a heading, the notes, a separator for each release. The
// heading of this release is the model version. Adjacent literals make one line.
const char* const kHistoryLines[] = {
    "This version is identical to the internal version 3.08 (17 June 2020).",
    "Names of crops for groundwater in Tillora were harmonised with FOCUS GW.",
    "The recommendations for crop interception in hops were modified according to a "
    "study published in 2019.",
    "Crop interception >89 were set to 0 as a recommendation of EFSA's FOCUS Repair "
    "working group.",
    "FOCUS SW: except olives and citrus crop interceptions for BBCH<9 and BBCH>90 were "
    "set to 0. "
    "The reason is that all remaining crops (e.g., apples) are parameterised as annual "
    "crops and considering of crop interception before emergence or after harvest is not "
    "possible.",
    kSeparator,
    "Version 3.07 (31 October 2019)",
    "This version was adapted to match the new model version as developed by 'FOCUS "
    "Repair Working Group'.",
    "Therefore, recommendations for application windows were removed.",
    "Instead, recommendations for crop interception also for surface water scenarios "
    "were implemented.",
    kSeparator,
    "Version 3.06 (28 June 2019)",
    "BBCH stages after 90 (after harvest) were added to consider very late applications "
    "especially in permanent crops.",
    "This was done as a recommendation of EFSA's 'FOCUS Repair Working Group'",
    "The group decided to consider Tillora for defining suitable application dates for "
    "FOCUS surface water.",
    kSeparator,
    "Version 3.05 (30 April 2019)",
    "In the previous version 3.04 in some situations the recommendations for winter "
    "cereals went backwards",
    "The problem was solved.",
    kSeparator,
    "Version 3.04 (12 April 2019)",
    "The spring point for R1 (Weiherbach) was set to the springpoint of Kremsm"
    "\xFC"
    "nster "
    "instead of Hamburg as a request of EFSA's 'FOCUS Repair Working Group'.",
    "In winter crops Julian dates between BBCH 20 and 30 were sometimes expressed with "
    "numbers above 365. The bug was removed.",
    kSeparator,
    "Version 3.03 (31 January 2019)",
    "Senescence(BBCH 90) was removed and replaced by harvest.",
    "This was done as a recommendation of EFSA's 'FOCUS Repair Working Group'",
    "The group decided to consider Tillora for defining suitable application dates for "
    "FOCUS surface water.",
    "Sometimes application dates related to harvest were given as positive numbers or "
    "below -365 days. The bug was fixed.",
    kSeparator,
    "Version 3.02 (04 June 2018)",
    "Julian day 0 was sometimes outputted for 31 Dec. The bug was removed.",
    kSeparator,
    "Version 3.01 (15 May 2018)",
    "For bulb vegetables (2nd season) at D6 BBCH 10 was set to 1 day after emergence to "
    "better estimate the growth curve in winter.",
    kSeparator,
    "Version 3.0 (15 January 2018)",
    "In the output 4 digits are reported for the year instead of 2 (e.g., '2002' instead "
    "of '02').",
    "The command 'tillora.exe /offline' was introduced for environments where the "
    "computer is not connected to the internet.",
    kSeparator,
    "Version 3.0 (09 November 2017)",
    "Wrong date for winter oilseed rape/Ch"
    "\xE2"
    "teaudun at BBCH 60 was corrected.",
    "A version number for the documentation was added.",
    kSeparator,
    "Version 3.0 (06 September 2017)",
    "Some minor problems with wrong development stages were fixed.",
    kSeparator,
    "Version 3.0 (28 August 2017)",
    "The date of maximum LAI was connected to BBCH 60 (instead of BBCH 70, traditional "
    "procedure). "
    "A hibernation flag was implemented for winter crop with dormancy to describe better "
    "crop development between BBCH 20 and BBCH 30. "
    "Some minor problems with wrong development stages were fixed.",
    kSeparator,
    "Version 3.0 (19 June 2017)",
    "The combination beans at Thiva (GW) was missing and was added to this version.",
    kSeparator,
    "Version 3.0 (09 June 2017)",
    "The format of the files which contain the BBCH development stages was modified: non "
    "existing stages are now marked with 'not def.' instead of blanks."
    "It is now also possible to enter the folder where the batch input file 'bbch.in' is "
    "located. The same folder will be used also "
    " for results ('bbch.out').",
    kSeparator,
    "Version 2.10SE (08 March 2017)",
    "BBCH micro stages (e.g. 10,20,30,73) were removed when they were not defined in the "
    "BBCH monography.",
    "Parallel curves for potato tubers were implemented in addtion to the potato crop.",
    "The date of maximum LAI was connected to BBCH 70 (instead of BBCH 60).",
    "A harmonised hibernation period was defined for all winter crops by setting the "
    "FOCUS",
    " spring point to BBCH 30. For the same reason BBCH 20 was set to 14 days after crop "
    "emergence.",
    "All crop interception percentages are now related to EFSA(2014). The respective "
    "FOCUS (2009) tables were removed.",
    "A batch routine was implemented which can be called using the command /B.",
    kSeparator,
    "Version 2.02SE (6 September 2016)",
    "Crop interception at BBCH 70 for asparagus, soft fruit, pome fruit and stone fruits "
    "were corrected.",
    "Only BBCH 70 for groundwater scenarios were affected , recommended application "
    "dates did not change.",
    kSeparator,
    "Version 2.01SE (15 August 2016)",
    "A wrong planting date was found for potatoes in Piacenca (10 April",
    "instead of 01 April). The problem did not lead to wrong results for ",
    "BBCH stages >8. The error was corrected.",
    kSeparator,
    "Version 2.0SE (3 June 2016)",
    "A bug was found in the previous version of the tool.",
    "When multiple applications were set to single applications",
    "the end of the application window was not refreshed.",
    "The problem was fixed in the new version.",
    kSeparator,
    "Version 2.0SE (11 May 2016)",
    "A one day shift was found for the the D6 emergence date in potatoes.",
    "The error was corrected.",
    "In previous versions the begin of the application window",
    "was set 14 days before the selected BBCH stage. That was changed so that ",
    "the begin of the application window is now always set",
    "to the recommended date at the selected BBCH stage.",
    kSeparator,
    "Version 2.0SE (25 Sep 2015)",
    "Wrong crop interception values were detected for vines at BBCH 70 to 75",
    "The problem was fixed in the new version.",
    kSeparator,
    "Version 2.0 SE (10 April 2015)",
    "Recommendations for FOCUS surface water scenarios are additionally given",
    "in this special version.",
    "The methodology is based on ideas presented by two colleagues",
    "(of an environmental consulting firm, at a scientific conference in Exampleton in "
    "2014)",
    "(poster: 'Application dates for FOCUS scenarios derived",
    "from the development stages of the crops')",
    "Though the recommendations for FOCUS surface water are not part of the standard ",
    "Tillora 2.0 the results for groundwater are nevertheless identical in both versions.",
    kSeparator,
    "Version 2.0b (14 May 2014)",
    "The most recent crop interception values from EFSA were built in",
    "(published in EFSA Journal 2014; 12(5): 3662, appendix C).",
    kSeparator,
    "Version 2.0a (12 Mar 2014)",
    "A wrong crop interception for BBCH between 50 and 59 was changed",
    "from 60% to 90% to match the official FOCUS recommendations.",
    kSeparator,
    "Version 2.0a (10 Nov 2013)",
    "A wrong number in one of the tables was found which led to wrong",
    "application dates for asperagus between BBCH 11 and 30.",
    "The problem was fixed.",
    kSeparator,
    "Version 2.0a (23 Apr 2013)",
    "The development dates for winter cereals and oil seed rape (winter) were ",
    "slightly modified because the dormancy in winter was not addressed adequately.",
    kSeparator,
    "Version 2.0 (4 Mar 2013)",
    "Winter wheat couldn't be selected for Kremsm"
    "\xFC"
    "nster and Hamburg.",
    "The problem was fixed.",
    kSeparator,
    "Version 2.0 (19 Dec 2012)",
    "Sometimes the system crahsed when changing locations.",
    "The problem was fixed.",
    kSeparator,
    "Version 2.0 (04 Dec 2012)",
    "Some wrong development dates were corrected.",
    kSeparator,
    "Version 2.0 (14 Nov 2012)",
    "All FOCUS locations now considered.",
    "Problems with relative application dates in winter crops corrected.",
    kSeparator,
    "Version 2.0 (02 Nov 2012)",
    "No further information",
    kSeparator,
};

// The maker's contact block, line by line.
const char* const kContactLines[] = {
    "Tillora development team",
    "Crop Development and Exposure Modelling",
    "",
    "E-mail: tillora@tillora.example",
    "Web: www.tillora.example",
};

}  // namespace

// The first table entry has no heading of its own; the heading comes from kModellversion. Example:
// with a model version "X" and a table of "A", "B" and the separator, the result is "Version
// X\r\nA\r\nB\r\n" followed by the separator, "\r\n" and one more "\r\n".
std::string release_history_text() {
    // The release shown first is the current one, so its heading is always taken from
    // kModellversion. Releases further down carry their headings in the table itself.
    std::string text = "Version " + std::string(kModellversion) + "\r\n";
    // The range-for takes the element count from the array's type, so adding or removing a table
    // entry needs no other change. Order is kept, so the newest release stays at the top.
    for (const char* line : kHistoryLines) {
        // The bytes of each entry are appended unchanged, with no conversion. A byte written as a
        // hex escape between literals arrives in the text exactly as it stands in the table.
        // Keeping the escape in a literal of its own ends the escape there, so no following letter
        // can be read as part of it.
        text += line;
        // CR LF goes after every entry, separators included, so each table element ends on a line
        // break of its own. A long entry is not wrapped here; the text box decides how it is
        // shown.
        text += "\r\n";
    }
    // Adds the empty line that follows the final separator. Without it the text would end directly
    // after the separator's own line break.
    text += "\r\n";
    // Returned by value as a fresh string on each call, so a caller may change its copy without
    // touching the tables.
    return text;
}

// Example: "developed by:\r\n\r\n", then each contact line with "\r\n". The table's empty entry
// becomes a bare "\r\n", which puts a blank row between the name lines and the address lines.
// Unlike the history, no extra empty line is added at the end.
std::string contact_text() {
    // The heading is followed by two line breaks, so one empty row separates it from the first
    // contact line.
    std::string text = "developed by:\r\n\r\n";
    // Goes through the contact table in order, the empty entry included, the same way as the
    // history loop.
    for (const char* line : kContactLines) {
        text += line;
        text += "\r\n";
    }
    // Ends right after the last contact line's CR LF.
    return text;
}

}  // namespace tillora
