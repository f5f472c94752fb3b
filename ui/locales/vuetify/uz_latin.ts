// The kit's own strings in Uzbek Latin; keys missing here come from its stock ru table.
export const uz_latin = {
  badge: 'Nishon',
  open: 'Ochish',
  close: 'Yopish',
  dataIterator: {
    noResultsText: 'Mos yozuvlar topilmadi',
    loadingText: 'Yuklanmoqda...',
  },
  dataTable: {
    itemsPerPageText: 'Sahifadagi qatorlar:',
    ariaLabel: {
      sortDescending: 'Kamayish tartibida saralangan.',
      sortAscending: "O'sish tartibida saralangan.",
      sortNone: 'Saralanmagan.',
      activateNone: 'Saralashni olib tashlash uchun faollashtiring.',
      activateDescending: 'Kamayish tartibida saralash uchun faollashtiring.',
      activateAscending: "O'sish tartibida saralash uchun faollashtiring.",
    },
    sortBy: 'Saralash',
  },
  dataFooter: {
    itemsPerPageText: 'Sahifadagi elementlar:',
    itemsPerPageAll: 'Hammasi',
    nextPage: 'Keyingi sahifa',
    prevPage: 'Oldingi sahifa',
    firstPage: 'Birinchi sahifa',
    lastPage: 'Oxirgi sahifa',
    pageText: '{2} dan {0}-{1}',
  },
  noDataText: "Ma'lumotlar mavjud emas",
  carousel: {
    prev: 'Oldingi slayd',
    next: 'Keyingi slayd',
    ariaLabel: {
      delimiter: 'Karusel slayd {0} / {1}',
    },
  },
  calendar: {
    moreEvents: 'Yana {0}',
    today: 'Bugun',
  },
  input: {
    clear: 'Tozalash',
    prependAction: 'Oldingi amal',
    appendAction: 'Keyingi amal',
    otp: 'OTP belgisini kiriting {0}',
  },
  fileInput: {
    counter: '{0} fayl',
    counterSize: '{0} fayl (jami {1})',
  },
  pagination: {
    ariaLabel: {
      root: 'Sahifalash navigatsiyasi',
      next: 'Keyingi sahifa',
      previous: 'Oldingi sahifa',
      page: "Sahifa {0} ga o'ting",
      currentPage: 'Joriy sahifa, Sahifa {0}',
      first: 'Birinchi sahifa',
      last: 'Oxirgi sahifa',
    },
  },
  stepper: {
    next: 'Keyingi',
    prev: 'Oldingi',
  },
  rating: {
    ariaLabel: {
      item: 'Reyting {0} / {1}',
    },
  },
  loading: 'Yuklanmoqda...',
  infiniteScroll: {
    loadMore: "Ko'proq yuklash",
    empty: "Boshqa yo'q",
  },
}
