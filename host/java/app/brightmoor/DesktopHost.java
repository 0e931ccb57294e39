package app.brightmoor;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.UUID;

/**
 * The host activity on the desktop. The game calls these static methods through JNI; each one
 * does the desktop's version of the platform service and remembers what it received, so tests
 * can read it back.
 */
public final class DesktopHost {
    // Store outcomes, also the answers of the "isSuccessBuyItem" poll.
    public static final int STORE_PENDING = 0;
    public static final int STORE_BOUGHT = 1;
    public static final int STORE_RESTORED = 2;
    public static final int STORE_CANCELLED = 3;
    public static final int STORE_ERROR = 4;

    // Results handed to purchaseFlowCallBack: 1 completed, 2 cancelled, anything else an error.
    private static final int FLOW_COMPLETED = 1;
    private static final int FLOW_CANCELLED = 2;
    private static final int FLOW_ERROR = 0;

    private static final String USER_ID_FILE = "host_user_id";
    private static final String TAG = "DesktopHost: ";

    private static final class Notification {
        final String method;
        final String message;
        final int delaySeconds;

        Notification(String method, String message, int delaySeconds) {
            this.method = method;
            this.message = message;
            this.delaySeconds = delaySeconds;
        }
    }

    private static final Object lock = new Object();
    private static final List<String> received = new ArrayList<>();
    // One id space per scheduling method: the game's reminders ("setLocalNotification") and the
    // town's ("showLocalNotification") use the same small numbers and must not replace each other.
    private static final Map<String, Map<Integer, Notification>> notifications = new TreeMap<>();
    private static String writableDir = "";
    private static String userId = null;
    private static int storeOutcome = STORE_BOUGHT;
    private static int purchaseState = STORE_PENDING;

    private DesktopHost() {}

    // Bound by the game through RegisterNatives; a call before that is logged and dropped.
    static native void purchaseFlowCallBack(int result);
    static native void onAlertBoxResult(int result);
    static native void onTweeted();

    /** Called at every app start: the user id is kept in a file of writableDir. */
    public static void init(String dir) {
        synchronized (lock) {
            writableDir = dir == null ? "" : dir;
            userId = null;
        }
    }

    /** Back to the state of a fresh process (tests). */
    public static void reset() {
        synchronized (lock) {
            received.clear();
            notifications.clear();
            writableDir = "";
            userId = null;
            storeOutcome = STORE_BOUGHT;
            purchaseState = STORE_PENDING;
        }
    }

    // ---- What tests read back ----

    /** Every host call received since the last clear, as "method|arg1|arg2..." lines. */
    public static String[] getReceivedCalls() {
        synchronized (lock) {
            return received.toArray(new String[0]);
        }
    }

    /**
     * The scheduled notifications by scheduling method, then id, as
     * "id|delaySeconds|message|method" lines.
     */
    public static String[] getNotifications() {
        synchronized (lock) {
            List<String> lines = new ArrayList<>();
            for (Map<Integer, Notification> space : notifications.values()) {
                for (Map.Entry<Integer, Notification> e : space.entrySet()) {
                    Notification n = e.getValue();
                    lines.add(e.getKey() + "|" + n.delaySeconds + "|" + n.message + "|" + n.method);
                }
            }
            return lines.toArray(new String[0]);
        }
    }

    public static void clearReceived() {
        synchronized (lock) {
            received.clear();
        }
    }

    public static void setStoreOutcome(int outcome) {
        synchronized (lock) {
            storeOutcome = outcome;
        }
        log("store outcome " + outcome);
    }

    /** The state the purchase poll answers now, without counting as a received call. */
    public static int getPurchaseState() {
        synchronized (lock) {
            return purchaseState;
        }
    }

    public static int getStoreOutcome() {
        synchronized (lock) {
            return storeOutcome;
        }
    }

    // ---- The main game's host methods ----

    public static String getUUID() {
        record("getUUID");
        synchronized (lock) {
            if (userId == null) {
                userId = loadOrCreateUserId();
            }
            return userId;
        }
    }

    public static void showAlert(String title, String message, String button) {
        record("showAlert", title, message, button);
        log("alert [" + title + "] " + message + " (" + button + ")");
    }

    public static void openStore() {
        record("openStore");
        log("open the store page");
    }

    public static void setLocalNotification(String message, int delaySeconds, int id) {
        record("setLocalNotification", message, Integer.toString(delaySeconds), Integer.toString(id));
        schedule("setLocalNotification", message, delaySeconds, id);
    }

    public static void cancelLocalNotification(int id) {
        record("cancelLocalNotification", Integer.toString(id));
        // The game and the town cancel through this one method with bare ids: the id goes in
        // every space, each space keeping the others' notifications.
        synchronized (lock) {
            for (Map<Integer, Notification> space : notifications.values()) {
                space.remove(id);
            }
        }
    }

    public static float getDensity() {
        record("getDensity");
        return 1.0f;
    }

    public static void mkResourceDir(String path) {
        record("mkResourceDir", path);
        if (path != null && !path.isEmpty() && !new File(path).mkdirs() && !new File(path).isDirectory()) {
            log("could not make the directory " + path);
        }
    }

    // ---- Generic methods ----

    public static void doFunction(String name, String arg) {
        record("doFunction", name, arg);
    }

    public static String doStringFunction(String name, String arg) {
        record("doStringFunction", name, arg);
        return "";
    }

    public static void doFunctionWithArg(String name, String a1, String a2, String a3, String a4) {
        record("doFunctionWithArg", name, a1, a2, a3, a4);
        if ("GAIScreen".equals(name)) {
            log("analytics screen " + a1);
        } else if ("GAIEvent".equals(name)) {
            log("analytics event " + a1 + " / " + a2);
        }
    }

    public static int doIntFunction(String name, String arg) {
        record("doIntFunction", name, arg);
        if ("isSuccessBuyItem".equals(name)) {
            synchronized (lock) {
                return purchaseState;
            }
        }
        return 0;
    }

    public static int doIntFunctionInt(String name, int value) {
        record("doIntFunctionInt", name, Integer.toString(value));
        return 0;
    }

    public static void doFunctionInt(String name, int value) {
        record("doFunctionInt", name, Integer.toString(value));
    }

    // ---- Purchases: a simulated store ----

    public static void requestPurchasing(String productId) {
        record("requestPurchasing", productId);
        final int outcome;
        synchronized (lock) {
            outcome = storeOutcome;
            purchaseState = STORE_PENDING;
        }
        log("purchase of " + productId + " -> outcome " + outcome);
        if (outcome == STORE_PENDING) {
            return; // the flow never ends; the poll keeps answering "waiting"
        }
        // The platform's flow answers later, on a thread of its own.
        Thread flow = new Thread(() -> {
            synchronized (lock) {
                purchaseState = outcome;
            }
            final int result;
            if (outcome == STORE_BOUGHT || outcome == STORE_RESTORED) {
                result = FLOW_COMPLETED;
            } else if (outcome == STORE_CANCELLED) {
                result = FLOW_CANCELLED;
            } else {
                result = FLOW_ERROR;
            }
            try {
                purchaseFlowCallBack(result);
            } catch (UnsatisfiedLinkError e) {
                log("purchaseFlowCallBack is not bound; result " + result + " dropped");
            }
        }, "DesktopHost-purchase");
        flow.setDaemon(true);
        flow.start();
    }

    // ---- The town's host methods ----

    public static void showLocalNotification(String message, int delaySeconds, int id) {
        record("showLocalNotification", message, Integer.toString(delaySeconds), Integer.toString(id));
        schedule("showLocalNotification", message, delaySeconds, id);
    }

    public static void showAlert(String t1, String t2, String t3, String t4, String t5) {
        record("showAlert", t1, t2, t3, t4, t5);
        log("alert [" + t1 + "] " + t2 + " (" + t3 + " / " + t4 + " / " + t5 + ")");
        // Nobody is at the desktop to choose: the first button answers, as the platform would.
        Thread answer = new Thread(() -> {
            try {
                onAlertBoxResult(0);
            } catch (UnsatisfiedLinkError e) {
                log("onAlertBoxResult is not bound; answer dropped");
            }
        }, "DesktopHost-alert");
        answer.setDaemon(true);
        answer.start();
    }

    public static void openUrl(String url) {
        record("openUrl", url);
        log("open " + url);
    }

    public static void tweet(String text, String image) {
        record("tweet", text, image);
        log("share " + text + " [" + image + "]");
        Thread done = new Thread(() -> {
            try {
                onTweeted();
            } catch (UnsatisfiedLinkError e) {
                log("onTweeted is not bound; dropped");
            }
        }, "DesktopHost-tweet");
        done.setDaemon(true);
        done.start();
    }

    public static void setAutoLock(boolean enabled) {
        record("setAutoLock", Boolean.toString(enabled));
    }

    // ---- Helpers ----

    private static void schedule(String method, String message, int delaySeconds, int id) {
        synchronized (lock) {
            notifications.computeIfAbsent(method, m -> new TreeMap<>())
                    .put(id, new Notification(method, message == null ? "" : message, delaySeconds));
        }
        log("notification " + id + " in " + delaySeconds + " s: " + message);
    }

    private static void record(String method, String... args) {
        StringBuilder line = new StringBuilder(method);
        for (String arg : args) {
            line.append('|').append(arg == null ? "" : arg);
        }
        synchronized (lock) {
            received.add(line.toString());
        }
    }

    private static void log(String line) {
        System.err.println(TAG + line);
    }

    // Called with the lock held.
    private static String loadOrCreateUserId() {
        if (writableDir.isEmpty()) {
            log("no writable directory: the user id lasts for this run only");
            return UUID.randomUUID().toString();
        }
        Path file = Path.of(writableDir, USER_ID_FILE);
        try {
            if (Files.isRegularFile(file)) {
                String kept = Files.readString(file, StandardCharsets.UTF_8).trim();
                if (isUserId(kept)) {
                    return kept;
                }
                log("user id file is broken; a new id is made");
            }
        } catch (IOException e) {
            log("could not read " + file + ": " + e.getMessage());
        }
        String fresh = UUID.randomUUID().toString();
        try {
            Files.createDirectories(file.getParent());
            // Written beside and renamed, so a crash never leaves half an id.
            Path temporary = Files.createTempFile(file.getParent(), USER_ID_FILE, ".tmp");
            Files.writeString(temporary, fresh + "\n", StandardCharsets.UTF_8);
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            log("could not keep the user id in " + file + ": " + e.getMessage());
        }
        return fresh;
    }

    private static boolean isUserId(String text) {
        try {
            return UUID.fromString(text).toString().equalsIgnoreCase(text);
        } catch (IllegalArgumentException e) {
            return false;
        }
    }
}
