// ISaveable: the base of everything whose state belongs in the saved game.
// Constructing one enters it at the end of one process-wide registry;
// destroying it takes it out. SaveAll builds one document named after the
// save request, lets every registered object append its element in
// registration order, and hands the document to a Profile, which stores it.
// The registry does not own the objects. Main thread only.
#pragma once

#include <vector>

class Profile;
class SaveRequest;
class XMLData;

class ISaveable {
public:
    ISaveable();
    // A copy is an object of its own, so it registers too.
    ISaveable(const ISaveable &);
    // Assignment copies state, never registry membership.
    ISaveable &operator=(const ISaveable &) { return *this; }
    virtual ~ISaveable();

    // Appends this object's element under the document root and fills it.
    virtual void save(XMLData *root) = 0;

    // Writes every registered object into one document and hands it to the
    // profile (Profile::SetData). Nothing happens without a profile or a
    // request.
    static void SaveAll(Profile *profile, SaveRequest *request);

    // The registered objects, in registration order.
    static const std::vector<ISaveable *> &GetRegistered();
    // Forgets every entry, so a test starts with an empty registry. Objects
    // still alive then unregister as nothing.
    static void ResetRegistry();
};
