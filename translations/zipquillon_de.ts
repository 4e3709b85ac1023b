<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Prepares the packing of a software distribution into ZIP archives.</source>
        <translation>Bereitet das Packen einer Software-Distribution in ZIP-Archive vor.</translation>
    </message>
    <message>
        <source>Free software under the MIT licence.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben des Datenstroms</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>Datei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot make %1: %2</source>
        <translation>%1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create directory %1: %2</source>
        <translation>Verzeichnis %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read folder %1: %2</source>
        <translation>Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 changed while it was packed</source>
        <translation>%1 hat sich beim Packen geändert</translation>
    </message>
    <message>
        <source>%1 is listed twice</source>
        <translation>%1 steht zweimal in der Liste</translation>
    </message>
    <message>
        <source>too many files</source>
        <translation>zu viele Dateien</translation>
    </message>
    <message>
        <source>a name is too long</source>
        <translation>ein Name ist zu lang</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; is a mount point</source>
        <translation>der Ordner &quot;%1&quot; ist ein Einhängepunkt</translation>
    </message>
    <message>
        <source>the link &quot;%1&quot; leads out of the source directory</source>
        <translation>der Verweis &quot;%1&quot; führt aus dem Quellverzeichnis hinaus</translation>
    </message>
    <message>
        <source>File %1 is larger than 1 GiB and was not read</source>
        <translation>Datei %1 ist größer als 1 GiB und wurde nicht gelesen</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2 holds %3</source>
        <translation>In %1 kann nicht geschrieben werden: %2 enthält %3</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation>Ungültiger Dateiname - %1</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Cannot open project file %1: %2</source>
        <translation>Projektdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The help file %1 was not found.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The help file %1 cannot be read.</source>
        <translation>Die Hilfedatei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The help file %1 is damaged: %2.</source>
        <translation>Die Hilfedatei %1 ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>The batch file needs a ZIP program: choose the ZIP program in Setup</source>
        <translation>Die Batchdatei braucht ein ZIP-Programm: Wählen Sie das ZIP-Programm in den Einstellungen</translation>
    </message>
    <message>
        <source>Cannot write the file name &quot;%1&quot; into the batch file: it is no file of the source directory</source>
        <translation>Der Dateiname &quot;%1&quot; kann nicht in die Batchdatei geschrieben werden: Er nennt keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>Cannot write the %1 &quot;%2&quot; into the batch file: it holds a double quote or a control character</source>
        <translation>%1 &quot;%2&quot; kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein doppeltes Anführungszeichen oder ein Steuerzeichen</translation>
    </message>
    <message>
        <source>ZIP program</source>
        <translation>Das ZIP-Programm</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>Das Zielverzeichnis</translation>
    </message>
    <message>
        <source>application name</source>
        <translation>Der Anwendungsname</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>Der Dateiname</translation>
    </message>
    <message>
        <source>Please open or save a project before an update can be done.</source>
        <translation>Bitte öffnen oder speichern Sie ein Projekt, bevor ein Update möglich ist.</translation>
    </message>
    <message>
        <source>Packing cancelled: no archive was replaced</source>
        <translation>Packen abgebrochen: Kein Archiv wurde ersetzt</translation>
    </message>
    <message>
        <source>Packed %1</source>
        <translation>Gepackt: %1</translation>
    </message>
    <message>
        <source>%1 archives, %2 files, %3</source>
        <translation>%1 Archive, %2 Dateien, %3</translation>
    </message>
    <message>
        <source>%1 archive, %2 files, %3</source>
        <translation>%1 Archiv, %2 Dateien, %3</translation>
    </message>
    <message>
        <source>%1 archives, %2 file, %3</source>
        <translation>%1 Archive, %2 Datei, %3</translation>
    </message>
    <message>
        <source>%1 archive, %2 file, %3</source>
        <translation>%1 Archiv, %2 Datei, %3</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>Source dir - %1</source>
        <translation>Quellverzeichnis - %1</translation>
    </message>
    <message>
        <source>%1 (1 file with a line break in its name is not listed)</source>
        <translation>%1 (1 Datei mit einem Zeilenumbruch im Namen wird nicht gezeigt)</translation>
    </message>
    <message>
        <source>%1 (%2 files with line breaks in their names are not listed)</source>
        <translation>%1 (%2 Dateien mit Zeilenumbrüchen im Namen werden nicht gezeigt)</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>ZIP Quillon files (*.qln)</source>
        <translation>ZIP-Quillon-Dateien (*.qln)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Batch Files (*.bat)</source>
        <translation>Batchdateien (*.bat)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>ZIP Program, like PKZip (*.exe)</source>
        <translation>ZIP-Programm, etwa PKZip (*.exe)</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Refused &quot;%1&quot; in &quot;%2&quot; Files: it is no file of the source directory</source>
        <translation>&quot;%1&quot; in den Dateien &quot;%2&quot; abgelehnt: Es ist keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>Refused &quot;%1&quot;: it is no file of the source directory</source>
        <translation>&quot;%1&quot; abgelehnt: Es ist keine Datei des Quellverzeichnisses</translation>
    </message>
    <message>
        <source>Interrupted</source>
        <translation>Unterbrochen</translation>
    </message>
</context>
<context>
    <name>SaveChanges</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
</context>
<context>
    <name>zq::ui::PackDialog</name>
    <message>
        <source>Pack Archives Now</source>
        <translation>Archive jetzt packen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>%1 of %2, %3 of %4 files</source>
        <translation>%1 von %2, %3 von %4 Dateien</translation>
    </message>
</context>
<context>
    <name>zq::ui::MainWindow</name>
    <message>
        <source> Directory </source>
        <translation> Verzeichnis </translation>
    </message>
    <message>
        <source>Select Dir</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source> &quot;P&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;P&quot; </translation>
    </message>
    <message>
        <source> &quot;H&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;H&quot; </translation>
    </message>
    <message>
        <source> &quot;D&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;D&quot; </translation>
    </message>
    <message>
        <source> &quot;S&quot; ZIP File </source>
        <translation> ZIP-Datei &quot;S&quot; </translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Erneut öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Output           </source>
        <translation>&amp;Ausgabe           </translation>
    </message>
    <message>
        <source>&amp;Make batch File</source>
        <translation>&amp;Batchdatei erstellen</translation>
    </message>
    <message>
        <source>Make &amp;shell Script</source>
        <translation>&amp;Shell-Skript erstellen</translation>
    </message>
    <message>
        <source>&amp;Pack Archives Now</source>
        <translation>Archive &amp;jetzt packen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>&amp;My Home Page</source>
        <translation>&amp;Meine Homepage</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Versionsgeschichte</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;About ZIP Quillon</source>
        <translation>Über &amp;ZIP Quillon</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&quot;P&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;P&quot;</translation>
    </message>
    <message>
        <source>&quot;H&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;H&quot;</translation>
    </message>
    <message>
        <source>&quot;D&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;D&quot;</translation>
    </message>
    <message>
        <source>&quot;S&quot; ZIP File</source>
        <translation>ZIP-Datei &quot;S&quot;</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Move All Shown to</source>
        <translation>Alle gezeigten verschieben nach</translation>
    </message>
    <message>
        <source>Move Folder to</source>
        <translation>Ordner verschieben nach</translation>
    </message>
    <message>
        <source>Move All to</source>
        <translation>Alle verschieben nach</translation>
    </message>
    <message>
        <source>About ZIP Quillon</source>
        <translation>Über ZIP Quillon</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
</context>
<context>
    <name>zq::ui::SetupWindow</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Batch Filename</source>
        <translation>Name der Batchdatei</translation>
    </message>
    <message>
        <source>ZIP Program and Path</source>
        <translation>ZIP-Programm und Pfad</translation>
    </message>
    <message>
        <source>Destination Dir.</source>
        <translation>Zielverzeichnis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save as Defaults</source>
        <translation>Als Standard speichern</translation>
    </message>
    <message>
        <source>Include su&amp;bdirectories</source>
        <translation>Unterverzeichnisse &amp;einbeziehen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>- Setup</source>
        <translation>- Einstellungen</translation>
    </message>
</context>
<context>
    <name>zq::ui::TrashViewWindow</name>
    <message>
        <source> Trascan</source>
        <translation> Papierkorb</translation>
    </message>
</context>
<context>
    <name>zq::ui::UpdateReportWindow</name>
    <message>
        <source> Update Report</source>
        <translation> Update-Bericht</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source> Update Report-%1</source>
        <translation> Update-Bericht-%1</translation>
    </message>
</context>
<context>
    <name>zq::ui::HelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Topics in this help file:</source>
        <translation>&amp;Themen dieser Hilfedatei:</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Type a word to look for:</source>
        <translation>&amp;Suchbegriff eingeben:</translation>
    </message>
    <message>
        <source>D&amp;isplay</source>
        <translation>Anz&amp;eigen</translation>
    </message>
    <message>
        <source>Pick an entry, then press Display:</source>
        <translation>Eintrag wählen, dann „Anzeigen“ drücken:</translation>
    </message>
    <message>
        <source>The help context &quot;%1&quot; is not a number.</source>
        <translation>Der Hilfekontext &quot;%1&quot; ist keine Zahl.</translation>
    </message>
    <message>
        <source>The help request %1 is not supported.</source>
        <translation>Die Hilfeanfrage %1 wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>There is no help topic for context %1 in %2.</source>
        <translation>In %2 gibt es kein Hilfethema zum Kontext %1.</translation>
    </message>
    <message>
        <source>The help file %1 holds no topics.</source>
        <translation>Die Hilfedatei %1 enthält keine Themen.</translation>
    </message>
    <message>
        <source>The help command &quot;%1&quot; is not known.</source>
        <translation>Der Hilfebefehl &quot;%1&quot; ist unbekannt.</translation>
    </message>
</context>
<context>
    <name>zq::ui::SelectDirDialog</name>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis wählen</translation>
    </message>
    <message>
        <source>Directory &amp;Name:</source>
        <translation>Verzeichnis&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Directories:</source>
        <translation>&amp;Verzeichnisse:</translation>
    </message>
    <message>
        <source>&amp;Files: (*.*)</source>
        <translation>&amp;Dateien: (*.*)</translation>
    </message>
    <message>
        <source>D&amp;rives:</source>
        <translation>&amp;Laufwerke:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
