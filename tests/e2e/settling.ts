// How the program waits out a request that got no answer, as the tests see it.
//
// The client's own 30 s time-out is the browser's request timer: it runs on real time, not on the
// page's clock. A request held in the browser (a route that never answers) gives up only after 30
// real seconds, and a jump of the page's clock before then takes the page's time past the
// deadline, so the read-back at the time-out may call it not held at once. A request that is to
// land after the browser gave up is held at the stand-in (`failNext({ late: true })`): the browser
// hears a dropped connection at once, and the page's clock is the only clock that counts.

/** How long a request without an answer may still land (twice the client's 30 s). */
export const SETTLING_MS = 60_000

/** What a screen says while a request without an answer may still land. */
export const MAY_LAND = /^Изменение могло ещё не дойти до сервиса: ждём и проверяем, осталось \d+ с$/
